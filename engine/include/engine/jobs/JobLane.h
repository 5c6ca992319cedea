#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class JobPool;

// One client's line of jobs on a JobPool: its jobs run one at a time, never two at once, in the
// order they were handed in, under the lane's queue rule:
// - KeepAll: every job runs (pictures: each one asked for reaches its file).
// - NewestReplacesWaiting: a job handed in while an older one still waits to begin takes its
//   place, and the older never runs (snapshots: only the newest matters). One already running
//   is never stopped.
// On an inline pool a job runs before Submit returns. WaitIdle blocks until nothing waits and
// nothing runs; the destructor waits so too, since the jobs may use what owns the lane.
class JobLane {
public:
    enum class Rule : uint8_t { KeepAll, NewestReplacesWaiting };

    JobLane(JobPool& pool, Rule rule);
    ~JobLane();
    JobLane(const JobLane&) = delete;
    JobLane& operator=(const JobLane&) = delete;

    void Submit(std::function<void()> job);
    void WaitIdle();
    // Without waiting: nothing waits and nothing runs.
    bool Idle() const;

private:
    struct State;
    JobPool& pool_;
    std::shared_ptr<State> state_;
};

}  // namespace engine
