#pragma once
#include <condition_variable>
#include <mutex>

// Holds jobs until the test opens it, and tells the test how many have reached it, so that what
// happens meanwhile is certain rather than a matter of timing.
class Gate {
public:
    // Called by a job: counts itself in, then waits for the gate to open.
    void Pass() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void WaitFor(int arrivals) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return arrived_ >= arrivals; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool open_ = false;
};
