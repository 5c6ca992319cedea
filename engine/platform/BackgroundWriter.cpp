/*
 * Passes each snapshot to a job lane, whose job writes it and files the outcome under a lock until
 * the owner collects it.
 */
#include "engine/platform/BackgroundWriter.h"

#include <mutex>
#include <utility>

#include "engine/jobs/JobPool.h"

namespace engine {

struct BackgroundWriter::Results {
    std::mutex mutex;
    std::vector<Result> done;
};

BackgroundWriter::BackgroundWriter(WriteFn write) : BackgroundWriter(std::move(write), JobPool::Shared()) {}

BackgroundWriter::BackgroundWriter(WriteFn write, JobPool& pool)
    : write_(std::move(write)),
      results_(std::make_unique<Results>()),
      lane_(pool, JobLane::Rule::NewestReplacesWaiting) {}

// Jobs hold a bare `this`, so they must end before the members go.
BackgroundWriter::~BackgroundWriter() { lane_.WaitIdle(); }

void BackgroundWriter::Submit(std::string bytes, uint64_t version) {
    lane_.Submit([this, bytes = std::move(bytes), version] {
        Result result;
        result.version = version;
        // The write runs before the lock is taken, so TakeResults never waits for a slow disk.
        result.written = write_(bytes, result.reason);
        std::lock_guard lock(results_->mutex);
        results_->done.push_back(std::move(result));
    });
}

void BackgroundWriter::WaitIdle() { lane_.WaitIdle(); }

std::vector<BackgroundWriter::Result> BackgroundWriter::TakeResults() {
    std::lock_guard lock(results_->mutex);
    // Leaves an empty list behind, so each result is handed out once.
    return std::exchange(results_->done, {});
}

}  // namespace engine
