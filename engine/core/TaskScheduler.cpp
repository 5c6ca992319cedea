#include "engine/core/TaskScheduler.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// Game time is a sum of frame durations; a wait "reaches" its end despite rounding in the sum.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void detail::Park(TaskState& state, WaitKind kind, double seconds) {
    Engine& e = Engine::Current();
    if (kind == WaitKind::EndOfFrame) e.RequestDraw();  // whoever waits for the frame's end reads its pixels
    e.Scheduler().Park(state, kind, seconds, e.GameTime(), e.FramesBegun(), e.PhysicsStepCount());
}

void TaskScheduler::Park(TaskState& state, WaitKind kind, double seconds, double now, uint64_t framesBegun,
                         uint64_t physicsStep) {
    state.wait = kind;
    state.wakeTime = now + seconds;
    state.parkedFrame = framesBegun;
    state.parkedPhysicsStep = physicsStep;
    parked_.push_back(state.shared_from_this());
}

void TaskScheduler::Resume(TaskState& state) {
    if (state.cancelled || !state.handle) return;
    state.wait = WaitKind::None;
    state.running = true;
    state.handle.resume();
    state.running = false;
    bool finished = state.handle.done();
    if (finished || state.cancelled) {
        state.handle.destroy();
        state.handle = {};
        state.cancelled = true;
        if (finished && state.owner) state.owner->ForgetFinishedTasks();
    }
}

template <class Pred>
void TaskScheduler::ResumeWhere(Pred pred) {
    // The due tasks leave the parked list before any of them runs: one that parks again while
    // being resumed waits for the phase's next turn. A phase run from inside a resumed task
    // (none does today) would find the buffer taken and use one of its own.
    std::vector<std::shared_ptr<TaskState>> due;
    due.swap(due_);
    size_t kept = 0;
    for (size_t i = 0; i < parked_.size(); ++i) {
        std::shared_ptr<TaskState>& s = parked_[i];
        if (s->cancelled) continue;
        if (pred(*s)) {
            due.push_back(std::move(s));
        } else if (kept++ != i) {
            parked_[kept - 1] = std::move(s);
        }
    }
    parked_.erase(parked_.begin() + static_cast<std::ptrdiff_t>(kept), parked_.end());
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    for (auto& s : due) Resume(*s);
    due.clear();
    if (due.capacity() > due_.capacity()) due_.swap(due);
}

void TaskScheduler::ResumeFrameTasks(double now, uint64_t framesBegun) {
    ResumeWhere([&](const TaskState& s) {
        if (s.parkedFrame >= framesBegun) return false;  // began in this frame: never resumes in it
        if (s.wait == WaitKind::NextFrame) return true;
        return s.wait == WaitKind::Seconds && now + kTimeSlack >= s.wakeTime;
    });
}

void TaskScheduler::ResumeEndOfFrame() {
    // The due tasks are taken out before any of them runs, so a task that waits for the end of
    // the frame again while being resumed here waits for the next frame's end.
    ResumeWhere([&](const TaskState& s) { return s.wait == WaitKind::EndOfFrame; });
}

void TaskScheduler::ResumePhysicsStep(uint64_t physicsStep) {
    ResumeWhere([&](const TaskState& s) {
        return s.wait == WaitKind::NextPhysicsStep && s.parkedPhysicsStep < physicsStep;
    });
}

size_t TaskScheduler::ParkedCount() const {
    return static_cast<size_t>(
        std::count_if(parked_.begin(), parked_.end(), [](const auto& s) { return !s->cancelled; }));
}

}  // namespace engine
