#pragma once
#include <cassert>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

// A weak reference to an engine object. It reads empty once the object has been destroyed
// (at once, or at the end of the frame), so frame tasks and handlers can keep one across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads like a null pointer
    Ref(T* object) : token_(object ? object->Token() : nullptr), ptr_(object) {}  // NOLINT
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

    T* Get() const { return token_ && token_->object ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing a reference to a destroyed object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The object this reference was made for, alive or not; for identity, never dereference.
    const void* Identity() const { return ptr_; }
    void Reset() {
        token_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace engine
