#include "engine/render/PngFileWriter.h"

#include <string>
#include <system_error>
#include <utility>

#include "engine/render/PartFile.h"
#include "engine/render/sdl/PngCodec.h"

namespace engine {

PngFileWriter::Status PngFileWriter::Ticket::Poll() const {
    return state_ ? state_->status.load(std::memory_order_acquire) : Status::Failed;
}

PngFileWriter::Status PngFileWriter::Ticket::Wait() const {
    if (!state_) return Status::Failed;
    state_->status.wait(Status::Pending, std::memory_order_acquire);
    return state_->status.load(std::memory_order_acquire);
}

PngFileWriter::~PngFileWriter() { Stop(); }

void PngFileWriter::SetBackground(bool on) {
    if (on == Background()) return;
    if (!on) {
        Stop();
        return;
    }
    // The codec sets up its PNG support on first use; done here, before the thread starts, the
    // thread's writes find it ready.
    detail::PngCodec::Prepare();
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
}

PngFileWriter::Ticket PngFileWriter::Write(std::filesystem::path file, Image pixels, bool withAlpha) {
    Ticket ticket;
    ticket.state_ = std::make_shared<Ticket::State>();
    Job job{std::move(file), std::move(pixels), withAlpha, 0, ticket.state_};
    if (!Background()) {
        job.serial = ++writes_;
        Land(job, Encode(job));
        return ticket;
    }
    {
        std::lock_guard lock(mutex_);
        job.serial = ++writes_;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return ticket;
}

void PngFileWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void PngFileWriter::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PngFileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (queue_.empty()) return;  // stopping, and everything written
        Job job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        bool written = Encode(job);
        // The picture's handle goes before the ticket says so: nothing of it is read here after.
        job.pixels = Image{};
        Land(job, written);
        lock.lock();
        writing_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

void PngFileWriter::Land(const Job& job, bool written) {
    job.state->status.store(written ? Status::Written : Status::Failed, std::memory_order_release);
    job.state->status.notify_all();
}

bool PngFileWriter::Encode(const Job& job) const {
    const Image& image = job.pixels;
    if (image.Empty()) return false;
    std::error_code ec;
    if (job.file.has_parent_path()) std::filesystem::create_directories(job.file.parent_path(), ec);
    const std::filesystem::path part = part_file::For(job.file, this, job.serial);
    const bool ok = detail::PngCodec::Save(image, job.withAlpha, part);
    return part_file::Place(part, job.file, ok);
}

}  // namespace engine
