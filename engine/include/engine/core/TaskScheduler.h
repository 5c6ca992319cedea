#pragma once
#include <memory>
#include <vector>

#include "engine/core/FrameTask.h"

namespace engine {

// Holds the parked frame tasks and resumes them at their phase of the frame, in start order.
class TaskScheduler {
public:
    // Room for more tasks than a scene parks at once, so that neither list grows in play: a
    // steady frame allocates nothing, even the first one that resumes more tasks than any before.
    static constexpr size_t kRoomForTasks = 256;
    TaskScheduler() {
        parked_.reserve(kRoomForTasks);
        due_.reserve(kRoomForTasks);
    }

    void Park(TaskState& state, WaitKind kind, double seconds, double now, uint64_t framesBegun,
              uint64_t physicsStep);

    // Phase 5: tasks waiting for the next frame, and Seconds waits that have come due.
    void ResumeFrameTasks(double now, uint64_t framesBegun);
    void ResumeEndOfFrame();
    void ResumePhysicsStep(uint64_t physicsStep);

    // Resumes one task and cleans up after it; shared by StartTask and the phases.
    static void Resume(TaskState& state);

    size_t ParkedCount() const;
    uint64_t NextOrder() { return ++order_; }

private:
    template <class Pred>
    void ResumeWhere(Pred pred);

    std::vector<std::shared_ptr<TaskState>> parked_;
    // The tasks due in the phase being run; kept between phases so that a steady frame
    // allocates nothing.
    std::vector<std::shared_ptr<TaskState>> due_;
    uint64_t order_ = 0;
};

}  // namespace engine
