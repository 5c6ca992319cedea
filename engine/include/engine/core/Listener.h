#pragma once
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class F>
struct RefSlots;

// A call to a member function of an engine object, such as a button's click handler. The object
// is held weakly: once it is destroyed, Invoke does nothing. Declared with the component's
// settings (`v.Field("onClick", onClick)`), a listener of a template that calls into the
// template's own tree calls into each copy.
//   Listener<> unlock = Listener<>::Bind<&ShopEntry::UnlockBtn>(this);
//   unlock.Invoke();
template <class... Args>
class Listener {
public:
    Listener() = default;

    template <auto Method, class T>
    static Listener Bind(T* object) {
        static_assert(std::is_base_of_v<Object, T>, "a listener calls into an engine object");
        Listener l;
        l.target_ = Ref<Object>(object);
        l.call_ = object ? &Call<Method, T> : nullptr;
        return l;
    }

    // Calls the bound function; nothing when unbound or when its object has been destroyed.
    void Invoke(Args... args) const {
        if (Object* o = target_.Get(); o && call_) call_(o, args...);
    }
    // Bound to an object that is still alive.
    explicit operator bool() const { return call_ && target_; }
    // The object the call goes to, or null once it is gone.
    Object* Target() const { return target_.Get(); }

private:
    template <class F>
    friend struct RefSlots;

    template <auto Method, class T>
    static void Call(Object* object, Args... args) {
        (static_cast<T*>(object)->*Method)(args...);
    }

    Ref<Object> target_;
    void (*call_)(Object*, Args...) = nullptr;
};

}  // namespace engine
