/*
 * Keeps the bookkeeping behind a behaviour's hooks: its frame tasks and its event subscriptions.
 * Each started task lives in a shared TaskState that tasks_ holds until the task is forgotten or
 * killed. Subscriptions follow the enabled state, and destroyed_ shuts out new tasks and new
 * subscriptions.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/TaskScheduler.h"

namespace engine {

Behaviour::~Behaviour() {
    UnsubscribeAll();
    KillTasks();
}

void Behaviour::StartTask(FrameTask task) {
    FrameTask::Handle h = task.Release();
    if (!h) return;
    // Release has handed over the raw handle, so a task refused here must be destroyed by hand or
    // its coroutine frame leaks.
    if (destroyed_ || !IsAlive()) {
        h.destroy();
        return;
    }
    auto state = std::make_shared<TaskState>();
    state->handle = h;
    state->owner = this;
    state->order = Engine::Current().Scheduler().NextOrder();
    h.promise().state = state.get();
    tasks_.push_back(state);
    // The local shared_ptr keeps the state valid even if the task destroys this object and
    // KillTasks empties tasks_.
    TaskScheduler::Resume(*state);
}

int Behaviour::RunningTaskCount() const {
    return static_cast<int>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->cancelled; }));
}

void Behaviour::KillTasks() {
    for (auto& t : tasks_) {
        t->cancelled = true;
        t->owner = nullptr;
        // A task that is running right now (it destroyed its own object) is destroyed by the
        // scheduler as soon as it suspends.
        if (!t->running && t->handle) {
            t->handle.destroy();
            t->handle = {};
        }
    }
    tasks_.clear();
}

void Behaviour::ForgetFinishedTasks() {
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->cancelled; }),
                 tasks_.end());
}

void Behaviour::SubscribeAll() {
    if (subscribed_ || destroyed_) return;
    subscribed_ = true;
    for (const EnabledSubscription& s : enabledSubscriptions_) s.subscribe(s.event, *this);
}

void Behaviour::UnsubscribeAll() {
    if (!subscribed_) return;
    subscribed_ = false;
    for (const EnabledSubscription& s : enabledSubscriptions_) s.unsubscribe(s.event, *this);
}

void Behaviour::OnActiveChanged(bool activeAndEnabled) {
    if (activeAndEnabled) {
        if (!enableDispatched_ && awoken_ && !destroyed_) {
            // Set before the hooks run, so that a nested activity change cannot send OnEnable
            // twice.
            enableDispatched_ = true;
            SubscribeAll();
            OnEnable();
        }
    } else if (enableDispatched_) {
        enableDispatched_ = false;
        OnDisable();
        UnsubscribeAll();
    }
}

}  // namespace engine
