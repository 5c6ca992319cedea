/*
 * Encodes images as PNG files, either inside Write or as jobs on a lane of a shared pool. Both
 * ways run Encode and then Land, which publishes the outcome through state shared by the job and
 * its ticket. The lane exists only while background writing is on, and Stop lets it run dry before
 * dropping it.
 */
#include "engine/render/PngFileWriter.h"

#include <atomic>
#include <string>
#include <system_error>
#include <utility>

#include "engine/jobs/JobPool.h"

#include "platform/WholeFile.h"
#include "render/sdl/PngCodec.h"

namespace engine {

struct PngFileWriter::Ticket::State {
    std::atomic<Status> status{Status::Pending};
};

PngFileWriter::Status PngFileWriter::Ticket::Poll() const {
    return state_ ? state_->status.load(std::memory_order_acquire) : Status::Failed;
}

PngFileWriter::Status PngFileWriter::Ticket::Wait() const {
    if (!state_) return Status::Failed;
    // Returns once the status is no longer Pending, at once if the write has already landed.
    state_->status.wait(Status::Pending, std::memory_order_acquire);
    return state_->status.load(std::memory_order_acquire);
}

PngFileWriter::PngFileWriter() : PngFileWriter(JobPool::Shared()) {}

PngFileWriter::PngFileWriter(JobPool& pool) : pool_(pool) {}

PngFileWriter::~PngFileWriter() { Stop(); }

void PngFileWriter::SetBackground(bool on) {
    if (on == Background()) return;
    if (!on) {
        Stop();
        return;
    }
    // The codec sets up its PNG support on first use; done here, before any job runs, the jobs'
    // writes find it ready.
    detail::PngCodec::Prepare();
    lane_ = std::make_unique<JobLane>(pool_, JobLane::Rule::KeepAll);
}

PngFileWriter::Ticket PngFileWriter::Write(std::filesystem::path file, Image pixels, bool withAlpha) {
    Ticket ticket;
    ticket.state_ = std::make_shared<Ticket::State>();
    Job job{std::move(file), std::move(pixels), withAlpha, ticket.state_};
    // Without a lane the ticket has already landed when it is returned.
    if (!Background()) {
        Land(job, Encode(job));
        return ticket;
    }
    // The job holds a bare `this`, so the writer must not go before its lane is idle; the
    // destructor's Stop sees to that.
    lane_->Submit([this, job = std::move(job)]() mutable {
        bool written = Encode(job);
        // The picture's handle goes before the ticket says so: nothing of it is read here after.
        job.pixels = Image{};
        Land(job, written);
    });
    return ticket;
}

void PngFileWriter::WaitIdle() {
    if (lane_) lane_->WaitIdle();
}

void PngFileWriter::Stop() {
    if (!lane_) return;
    lane_->WaitIdle();
    lane_.reset();
}

// The release store pairs with the acquire loads in Poll and Wait: whoever sees the outcome also
// sees what the job did before it. Storing before notifying lets a woken waiter find the new
// value.
void PngFileWriter::Land(const Job& job, bool written) {
    job.state->status.store(written ? Status::Written : Status::Failed, std::memory_order_release);
    job.state->status.notify_all();
}

bool PngFileWriter::Encode(const Job& job) const {
    const Image& image = job.pixels;
    if (image.Empty()) return false;
    std::string png;
    if (!detail::PngCodec::Encode(image, job.withAlpha, png)) return false;
    // The folder error is not looked at; if the folder is missing, the write after it reports the
    // failure.
    std::error_code ec;
    if (job.file.has_parent_path()) std::filesystem::create_directories(job.file.parent_path(), ec);
    std::string reason;
    return WholeFile::Write(job.file, png, reason);
}

}  // namespace engine
