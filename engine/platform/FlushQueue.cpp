#include "platform/FlushQueue.h"

#include <utility>

namespace engine {

FlushQueue::FlushQueue(Start start) : start_(std::move(start)) {}

void FlushQueue::Request(Done done) {
    if (running_) {
        waiting_.push_back(std::move(done));
        return;
    }
    running_ = true;
    served_.push_back(std::move(done));
    start_();
}

void FlushQueue::Finished(bool kept, const std::string& reason) {
    if (!running_) return;  // a flush that was never started has nobody to tell
    // Still counted as running while they are told: what they ask for waits for the next flush,
    // behind the requests that waited already.
    for (Done& done : std::exchange(served_, {}))
        if (done) done(kept, reason);
    if (waiting_.empty()) {
        running_ = false;
        return;
    }
    served_ = std::exchange(waiting_, {});
    start_();
}

}  // namespace engine
