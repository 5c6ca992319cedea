#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

namespace engine {

class Collider2D;

// A component with lifecycle hooks. The engine calls them in this order: Awake when created (or
// when its object first becomes active), OnEnable/OnDisable when it becomes (in)active, Start
// before its first frame, Update every frame, OnTriggerEnter when a collider enters one of its
// object's trigger areas, OnDestroy when it dies.
class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copy starts a life of its own: no tasks, not awoken, not started.
    Behaviour(const Behaviour& other) : Component(other) {}
    ~Behaviour() override;

    // Runs the task at once up to its first wait. The task belongs to this behaviour and is
    // destroyed with it, also in the middle of a wait.
    void StartTask(FrameTask task);
    int RunningTaskCount() const;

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

    bool awoken_ = false;
    bool started_ = false;
    bool enableDispatched_ = false;  // OnEnable sent and not yet matched by OnDisable
    bool destroyed_ = false;
    std::vector<std::shared_ptr<TaskState>> tasks_;
};

}  // namespace engine
