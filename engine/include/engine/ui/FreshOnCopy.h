#pragma once

namespace engine {

// A component's run-time state that a copy of it does not take: a template copy starts with
// its own (a button is not pressed, nothing has been traced, no code handler is bound).
template <class T>
struct FreshOnCopy {
    T value{};

    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) {}
    FreshOnCopy& operator=(const FreshOnCopy&) {
        value = T{};
        return *this;
    }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
};

}  // namespace engine
