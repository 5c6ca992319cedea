#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/jobs/JobLane.h"

namespace engine {

class JobPool;

// Writes snapshots off the main thread, as jobs of a pool (the process's unless given one), so
// that a durable save (fsync and all) never holds up a frame. Only the newest snapshot matters:
// one handed in while an older one still waits replaces it. What was written is collected on the
// main thread with TakeResults, so the callers' bookkeeping never leaves it. On an inline pool a
// snapshot is written before Submit returns.
class BackgroundWriter {
public:
    // Writes `bytes`; false, with the reason, when it could not. Runs as the pool's job.
    using WriteFn = std::function<bool(const std::string& bytes, std::string& reason)>;

    struct Result {
        uint64_t version = 0;  // the caller's number for the snapshot
        bool written = false;
        std::string reason;
    };

    explicit BackgroundWriter(WriteFn write);
    BackgroundWriter(WriteFn write, JobPool& pool);
    // Writes what is still waiting first.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Submit(std::string bytes, uint64_t version);
    // Blocks until nothing waits and nothing is being written.
    void WaitIdle();
    // The writes finished since the last call, oldest first.
    std::vector<Result> TakeResults();

private:
    struct Results;
    WriteFn write_;
    std::unique_ptr<Results> results_;
    JobLane lane_;  // last: it goes first, once what it runs is done
};

}  // namespace engine
