#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
// The class a member function belongs to: the subscriber type of a handler.
template <class M>
struct MethodClass;
template <class C, class R, class... A>
struct MethodClass<R (C::*)(A...)> {
    using type = C;
};
template <class C, class R, class... A>
struct MethodClass<R (C::*)(A...) noexcept> {
    using type = C;
};
template <class C, class R, class... A>
struct MethodClass<R (C::*)(A...) const> {
    using type = C;
};
template <class C, class R, class... A>
struct MethodClass<R (C::*)(A...) const noexcept> {
    using type = C;
};
}  // namespace detail

// A multicast callback held in a static. The handler list is an immutable vector behind an
// atomic pointer, replaced whole by compare-and-swap on subscribe and unsubscribe, so raising
// iterates a snapshot that no handler can change. Handlers are an object and a member function,
// so the same pair can be unsubscribed; subscribing twice runs twice, unsubscribing removes one.
//
// A subscriber that is an engine Object (every behaviour) is held with its life token, so that
// a raise never calls into an object that has been destroyed. Any other subscriber has to
// unsubscribe before it goes. Behaviours normally subscribe with
// Behaviour::SubscribeWhileEnabled, which keeps the pair in step with OnEnable/OnDisable.
template <class... Args>
class StaticEvent {
public:
    struct WithNoOpHandler {};

    StaticEvent() : handlers_(std::make_shared<const List>()) {}
    // Starts holding one handler that does nothing and that nobody can remove.
    explicit StaticEvent(WithNoOpHandler)
        : handlers_(std::make_shared<const List>(List{Handler{nullptr, &NoOp, nullptr}})) {}

    // Adds the pair at the end of the list.
    template <auto Method, class T>
    void Subscribe(T* object) {
        Handler h{object, &Call<Method, T>, LifeOf(object)};
        Replace([&](List& list) {
            list.push_back(h);
            return true;
        });
    }

    // Removes the last subscription of the pair; nothing happens when there is none.
    template <auto Method, class T>
    void Unsubscribe(T* object) {
        Handler h{object, &Call<Method, T>, LifeOf(object)};
        Replace([&](List& list) {
            // The no-op handler has no object and never matches.
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (h.object != nullptr && it->object == h.object && it->call == h.call &&
                    it->life == h.life) {
                    list.erase(std::next(it).base());
                    return true;
                }
            }
            return false;
        });
    }

    // Calls the handlers with `args`. The contract:
    // - Snapshot: the handlers are those of the list at the moment this raise began, in the
    //   order they subscribed (a pair subscribed twice runs twice).
    // - A handler subscribed during the raise first runs in the next raise. A handler
    //   unsubscribed during the raise still runs in this one if it comes later in the list;
    //   from the next raise on it is gone.
    // - A handler whose engine object has been destroyed is skipped, also when an earlier
    //   handler of this same raise destroyed it. An object destroyed at the end of the frame is
    //   alive, and handled, until then.
    // - A handler may raise this event again; the inner raise takes its own snapshot.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = handlers_.load();
        for (const Handler& h : *snapshot) {
            if (h.Dead()) continue;
            h.call(h.object, args...);
        }
    }

    // The handlers a raise would call now, the no-op handler included.
    size_t HandlerCount() const {
        size_t count = 0;
        for (const Handler& h : *handlers_.load()) count += h.Dead() ? 0 : 1;
        return count;
    }
    bool HasSubscribers() const {
        for (const Handler& h : *handlers_.load()) {
            if (h.object && !h.Dead()) return true;
        }
        return false;
    }

private:
    using CallFn = void (*)(void*, Args...);
    struct Handler {
        void* object;
        CallFn call;
        std::shared_ptr<LifeToken> life;  // engine objects only
        bool Dead() const { return life && !life->object; }
    };
    using List = std::vector<Handler>;

    template <class T>
    static std::shared_ptr<LifeToken> LifeOf(T* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return object ? static_cast<const Object*>(object)->Token() : nullptr;
        } else {
            return nullptr;
        }
    }
    template <auto Method, class T>
    static void Call(void* object, Args... args) {
        (static_cast<T*>(object)->*Method)(args...);
    }
    static void NoOp(void*, Args...) {}

    template <class Edit>
    void Replace(Edit edit) {
        std::shared_ptr<const List> current = handlers_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            if (!edit(*next)) return;
            // Destroyed objects that never unsubscribed leave with the next change.
            std::erase_if(*next, [](const Handler& h) { return h.Dead(); });
            std::shared_ptr<const List> replacement = std::move(next);
            if (handlers_.compare_exchange_weak(current, replacement)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> handlers_;
};

}  // namespace engine
