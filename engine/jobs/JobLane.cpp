/*
 * Runs a lane's jobs one at a time on a shared pool. Submit queues a job under the lane's mutex
 * and posts a pump only when none is running; that pump empties the queue, then clears the flag
 * WaitIdle waits on.
 */
#include "engine/jobs/JobLane.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "engine/jobs/JobPool.h"

namespace engine {

struct JobLane::State {
    Rule rule = Rule::KeepAll;
    mutable std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::function<void()>> waiting;
    bool running = false;  // a pump is posted or at work: it takes every job that waits

    // Runs on a worker (or inline): the lane's jobs one after the other, until none waits.
    static void Pump(const std::shared_ptr<State>& s) {
        std::unique_lock lock(s->mutex);
        while (!s->waiting.empty()) {
            std::function<void()> job = std::move(s->waiting.front());
            s->waiting.pop_front();
            lock.unlock();
            job();
            // What the job holds is released outside the lock, and before the lane can count as
            // idle.
            job = nullptr;
            lock.lock();
        }
        s->running = false;
        s->idle.notify_all();
    }
};

JobLane::JobLane(JobPool& pool, Rule rule) : pool_(pool), state_(std::make_shared<State>()) {
    state_->rule = rule;
}

JobLane::~JobLane() { WaitIdle(); }

void JobLane::Submit(std::function<void()> job) {
    bool post = false;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->rule == Rule::NewestReplacesWaiting && !state_->waiting.empty()) {
            // With B waiting behind a running A, submitting C overwrites B, which never runs.
            state_->waiting.back() = std::move(job);
        } else {
            state_->waiting.push_back(std::move(job));
        }
        post = !std::exchange(state_->running, true);
    }
    // Posted after unlocking, since an inline pool runs the pump right here and it takes the same
    // mutex.
    if (post) pool_.Post([s = state_] { State::Pump(s); });
}

void JobLane::WaitIdle() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [this] { return !state_->running; });
}

bool JobLane::Idle() const {
    std::lock_guard lock(state_->mutex);
    return !state_->running;
}

}  // namespace engine
