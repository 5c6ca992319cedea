#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/render/Image.h"

namespace engine {

// Encodes captured pixels as PNG files. By default each write is done before Write returns, so a
// headless run's files, and what it says about them, land at the same frame every run. With
// background writes on (a window), the encoding and the disk are a thread's of their own: a
// screen's PNG costs about a tenth of a second of libpng and zlib, six frames' worth, which no
// frame should wait for.
//
// A file is never seen half written: the bytes go to a part file beside it that is renamed into
// place once whole, so the name holds the old picture or the new one. A write that fails leaves
// no part file and reports Failed. The writer's thread is stopped only after everything handed
// to it is written (SetBackground(false), the destructor).
class PngFileWriter {
public:
    enum class Status : uint8_t { Pending, Written, Failed };

    // One write's outcome, shared with the thread that does it. An empty ticket (no write asked
    // for) reads Failed.
    class Ticket {
    public:
        Ticket() = default;
        // Without waiting.
        Status Poll() const;
        bool Pending() const { return Poll() == Status::Pending; }
        // Blocks until the write has landed, one way or the other.
        Status Wait() const;

    private:
        friend class PngFileWriter;
        struct State {
            std::atomic<Status> status{Status::Pending};
        };
        std::shared_ptr<State> state_;
    };

    PngFileWriter() = default;
    // Writes what is still waiting, then stops the thread.
    ~PngFileWriter();
    PngFileWriter(const PngFileWriter&) = delete;
    PngFileWriter& operator=(const PngFileWriter&) = delete;

    // On: later writes are done on the writer's thread, in the order they were asked for. Off
    // (the default): done inside Write; switching off first writes what waits.
    void SetBackground(bool on);
    bool Background() const { return thread_.joinable(); }

    // `pixels` as a PNG at `file` (missing folders are made): 8-bit RGB, or RGBA with
    // `withAlpha`. The image's pixels never change (see Image), so the writer's thread reads them
    // while the caller keeps its own copy of the handle.
    Ticket Write(std::filesystem::path file, Image pixels, bool withAlpha);
    // Blocks until every write asked for so far has landed.
    void WaitIdle();

private:
    struct Job {
        std::filesystem::path file;
        Image pixels;
        bool withAlpha = false;
        uint64_t serial = 0;
        std::shared_ptr<Ticket::State> state;
    };
    // Runs on whichever thread does the write.
    bool Encode(const Job& job) const;
    static void Land(const Job& job, bool written);
    void Run();
    void Stop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    uint64_t writes_ = 0;  // names the part files
    std::thread thread_;
};

}  // namespace engine
