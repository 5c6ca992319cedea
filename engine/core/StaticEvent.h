#pragma once
#include <atomic>
#include <memory>
#include <vector>

namespace engine {

// A multicast callback held in a static. The handler list is an immutable vector behind an
// atomic pointer, replaced whole by compare-and-swap on subscribe and unsubscribe, so raising
// iterates a snapshot that no handler can change. Handlers are an object and a member function,
// so the same pair can be unsubscribed; subscribing twice runs twice, unsubscribing removes one.
template <class... Args>
class StaticEvent {
public:
    struct WithNoOpHandler {};

    StaticEvent() : handlers_(std::make_shared<const List>()) {}
    // Starts holding one handler that does nothing and that nobody can remove.
    explicit StaticEvent(WithNoOpHandler)
        : handlers_(std::make_shared<const List>(List{Handler{nullptr, &NoOp}})) {}

    template <auto Method, class T>
    void Subscribe(T* object) {
        Handler h{object, &Call<Method, T>};
        Replace([&](List& list) {
            list.push_back(h);
            return true;
        });
    }

    template <auto Method, class T>
    void Unsubscribe(T* object) {
        Handler h{object, &Call<Method, T>};
        Replace([&](List& list) {
            // The last subscription of the pair goes; the no-op handler has no object and never matches.
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (it->object == h.object && it->call == h.call && h.object != nullptr) {
                    list.erase(std::next(it).base());
                    return true;
                }
            }
            return false;
        });
    }

    // Runs every handler of the list as it was when raising began.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = handlers_.load();
        for (const Handler& h : *snapshot) h.call(h.object, args...);
    }

    // Subscribers, the no-op handler included.
    size_t HandlerCount() const { return handlers_.load()->size(); }
    bool HasSubscribers() const {
        auto list = handlers_.load();
        for (const Handler& h : *list) {
            if (h.object) return true;
        }
        return false;
    }

private:
    using CallFn = void (*)(void*, Args...);
    struct Handler {
        void* object;
        CallFn call;
    };
    using List = std::vector<Handler>;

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
            std::shared_ptr<const List> replacement = std::move(next);
            if (handlers_.compare_exchange_weak(current, replacement)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> handlers_;
};

}  // namespace engine
