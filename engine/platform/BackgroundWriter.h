#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Writes snapshots on a thread of its own, so that a durable save (fsync and all) never holds up
// a frame. Only the newest snapshot matters: one handed in while an older one still waits
// replaces it. What was written is collected on the main thread with TakeResults, so the callers'
// bookkeeping never leaves it.
class BackgroundWriter {
public:
    // Writes `bytes`; false, with the reason, when it could not. Runs on the writer's thread.
    using WriteFn = std::function<bool(const std::string& bytes, std::string& reason)>;

    struct Result {
        uint64_t version = 0;  // the caller's number for the snapshot
        bool written = false;
        std::string reason;
    };

    explicit BackgroundWriter(WriteFn write);
    // Writes what is still waiting, then stops the thread.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Submit(std::string bytes, uint64_t version);
    // Blocks until nothing waits and nothing is being written.
    void WaitIdle();
    // The writes finished since the last call, oldest first.
    std::vector<Result> TakeResults();

private:
    void Run();

    WriteFn write_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<std::pair<std::string, uint64_t>> pending_;
    std::vector<Result> results_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace engine
