/*
 * Runs write_ on a thread of its own, so Submit returns without waiting for the write. The mutex
 * guards one pending slot, the flags and the results that Run leaves for TakeResults.
 */
#include "engine/platform/BackgroundWriter.h"

#include <utility>

namespace engine {

BackgroundWriter::BackgroundWriter(WriteFn write) : write_(std::move(write)), thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Waits for a write in progress and for a pending one, which Run still takes after stopping_
    // is set.
    thread_.join();
}

void BackgroundWriter::Submit(std::string bytes, uint64_t version) {
    {
        std::lock_guard lock(mutex_);
        // Replaces bytes not yet taken: if 2 and 3 arrive while 1 is being written, 2 is dropped
        // without a Result.
        pending_.emplace(std::move(bytes), version);
    }
    wake_.notify_one();
}

void BackgroundWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

std::vector<BackgroundWriter::Result> BackgroundWriter::TakeResults() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) return;  // stopping, and nothing left to write
        auto [bytes, version] = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        Result result;
        result.version = version;
        result.written = write_(bytes, result.reason);
        lock.lock();
        writing_ = false;
        results_.push_back(std::move(result));
        if (!pending_) idle_.notify_all();
    }
}

}  // namespace engine
