#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/jobs/JobLane.h"
#include "engine/render/Image.h"

namespace engine {

class JobPool;

// Encodes captured pixels as PNG files. By default each write is done before Write returns, so a
// headless run's files, and what it says about them, land at the same frame every run. With
// background writes on (a window), the encoding and the disk are jobs of a pool (the process's
// unless given one), one at a time and in the order asked for: a screen's PNG costs about a
// tenth of a second of libpng and zlib, six frames' worth, which no frame should wait for.
//
// A file is never seen half written: the bytes go to a part file beside it that is renamed into
// place once whole, so the name holds the old picture or the new one. A write that fails leaves
// no part file and reports Failed. Background writes end only after everything handed over is
// written (SetBackground(false), the destructor).
class PngFileWriter {
public:
    enum class Status : uint8_t { Pending, Written, Failed };

    // One write's outcome, shared with the job that does it. An empty ticket (no write asked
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
        struct State;
        std::shared_ptr<State> state_;
    };

    PngFileWriter();
    explicit PngFileWriter(JobPool& pool);
    // Writes what is still waiting first.
    ~PngFileWriter();
    PngFileWriter(const PngFileWriter&) = delete;
    PngFileWriter& operator=(const PngFileWriter&) = delete;

    // On: later writes are the pool's jobs, in the order they were asked for. Off (the
    // default): done inside Write; switching off first writes what waits.
    void SetBackground(bool on);
    bool Background() const { return lane_ != nullptr; }

    // `pixels` as a PNG at `file` (missing folders are made): 8-bit RGB, or RGBA with
    // `withAlpha`. The image's pixels never change (see Image), so the writing job reads them
    // while the caller keeps its own copy of the handle.
    Ticket Write(std::filesystem::path file, Image pixels, bool withAlpha);
    // Blocks until every write asked for so far has landed.
    void WaitIdle();

private:
    struct Job {
        std::filesystem::path file;
        Image pixels;
        bool withAlpha = false;
        std::shared_ptr<Ticket::State> state;
    };
    // Runs on whichever thread does the write.
    bool Encode(const Job& job) const;
    static void Land(const Job& job, bool written);
    void Stop();

    JobPool& pool_;
    std::unique_ptr<JobLane> lane_;  // while background writes are on
};

}  // namespace engine
