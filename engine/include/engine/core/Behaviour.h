#pragma once
#include <cassert>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/StaticEvent.h"

namespace engine {

class Collider2D;

// A component with lifecycle hooks. The engine calls them in this order: Awake when created (or
// when its object first becomes active), OnEnable/OnDisable when it becomes (in)active, Start
// before its first frame, Update every frame, OnTriggerEnter when a collider enters one of its
// object's trigger areas, OnDestroy when it dies.
class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copy starts a life of its own: no tasks, no subscriptions, not awoken, not started.
    Behaviour(const Behaviour& other) : Component(other) {}
    ~Behaviour() override;

    // Runs the task at once up to its first wait. The task belongs to this behaviour and is
    // destroyed with it, also in the middle of a wait.
    void StartTask(FrameTask task);
    int RunningTaskCount() const;

    // Holds `Method` of this behaviour on `event` while the behaviour is enabled: subscribed
    // each time OnEnable is dispatched (just before it runs), unsubscribed each time OnDisable
    // is dispatched (just after it runs) and when the behaviour is destroyed. Called while it is
    // enabled, it subscribes at once. Call it once, typically in Awake:
    //   SubscribeWhileEnabled<&TargetController::GameManager_GameStateChanged>(GameManager::GameStateChanged);
    template <auto Method, class... Args>
    void SubscribeWhileEnabled(StaticEvent<Args...>& event) {
        using T = typename detail::MethodClass<decltype(Method)>::type;
        static_assert(std::is_base_of_v<Behaviour, T>, "the handler is a member function of a behaviour");
        assert(this->template As<T>() && "the handler is a member function of this behaviour's class");
        EnabledSubscription s{
            &event,
            [](void* e, Behaviour& self) {
                static_cast<StaticEvent<Args...>*>(e)->template Subscribe<Method>(static_cast<T*>(&self));
            },
            [](void* e, Behaviour& self) {
                static_cast<StaticEvent<Args...>*>(e)->template Unsubscribe<Method>(static_cast<T*>(&self));
            }};
        enabledSubscriptions_.push_back(s);
        if (subscribed_) s.subscribe(s.event, *this);
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnTriggerEnter(Collider2D& /*other*/) {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class SceneObject;
    friend class TaskScheduler;
    void OnActiveChanged(bool activeAndEnabled) override;
    void KillTasks();
    void ForgetFinishedTasks();
    void SubscribeAll();
    void UnsubscribeAll();

    struct EnabledSubscription {
        void* event;
        void (*subscribe)(void* event, Behaviour& self);
        void (*unsubscribe)(void* event, Behaviour& self);
    };

    bool awoken_ = false;
    bool started_ = false;
    bool enableDispatched_ = false;  // OnEnable sent and not yet matched by OnDisable
    bool destroyed_ = false;
    bool subscribed_ = false;  // the enabled subscriptions are on their events
    std::vector<std::shared_ptr<TaskState>> tasks_;
    std::vector<EnabledSubscription> enabledSubscriptions_;
};

}  // namespace engine
