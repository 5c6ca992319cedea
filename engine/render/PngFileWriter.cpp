#include "engine/render/PngFileWriter.h"

#include <atomic>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/jobs/JobPool.h"
#include "engine/platform/WholeFile.h"

namespace engine {

namespace {

// SDL_image's encoder writes to an SDL_RWops; this one keeps what it writes in memory, so that
// the file can be written whole at once.
struct MemoryFile {
    std::string bytes;
    size_t at = 0;

    static MemoryFile& Of(SDL_RWops* rw) { return *static_cast<MemoryFile*>(rw->hidden.unknown.data1); }

    // An SDL_RWops over `file`, freed with SDL_FreeRW (close does nothing else).
    static SDL_RWops* Open(MemoryFile& file) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &file;
        rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(Of(self).bytes.size()); };
        rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
            MemoryFile& f = Of(self);
            const Sint64 base = whence == RW_SEEK_SET   ? 0
                                : whence == RW_SEEK_CUR ? static_cast<Sint64>(f.at)
                                                        : static_cast<Sint64>(f.bytes.size());
            if (offset < -base) return SDL_SetError("seek before the start");
            f.at = static_cast<size_t>(base + offset);
            return static_cast<Sint64>(f.at);
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
            MemoryFile& f = Of(self);
            const size_t length = size * count;
            if (f.at + length > f.bytes.size()) f.bytes.resize(f.at + length);
            std::memcpy(f.bytes.data() + f.at, data, length);
            f.at += length;
            return count;
        };
        rw->close = [](SDL_RWops* self) -> int {
            SDL_FreeRW(self);
            return 0;
        };
        return rw;
    }
};

}  // namespace

struct PngFileWriter::Ticket::State {
    std::atomic<Status> status{Status::Pending};
};

PngFileWriter::Status PngFileWriter::Ticket::Poll() const {
    return state_ ? state_->status.load(std::memory_order_acquire) : Status::Failed;
}

PngFileWriter::Status PngFileWriter::Ticket::Wait() const {
    if (!state_) return Status::Failed;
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
    // SDL_image sets up its PNG support on first use; done here, before any job runs, the jobs'
    // writes find it ready.
    IMG_Init(IMG_INIT_PNG);
    lane_ = std::make_unique<JobLane>(pool_, JobLane::Rule::KeepAll);
}

PngFileWriter::Ticket PngFileWriter::Write(std::filesystem::path file, Image pixels, bool withAlpha) {
    Ticket ticket;
    ticket.state_ = std::make_shared<Ticket::State>();
    Job job{std::move(file), std::move(pixels), withAlpha, ticket.state_};
    if (!Background()) {
        Land(job, Encode(job));
        return ticket;
    }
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

void PngFileWriter::Land(const Job& job, bool written) {
    job.state->status.store(written ? Status::Written : Status::Failed, std::memory_order_release);
    job.state->status.notify_all();
}

bool PngFileWriter::Encode(const Job& job) const {
    const Image& image = job.pixels;
    if (image.Empty()) return false;
    const int w = image.Width();
    const int h = image.Height();
    const Uint32 format = job.withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, job.withAlpha ? 32 : 24, format);
    if (!surface) return false;
    bool ok = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, image.Rgba().data(), w * 4, format,
                                surface->pixels, surface->pitch) == 0;
    MemoryFile png;
    SDL_RWops* out = ok ? MemoryFile::Open(png) : nullptr;
    ok = out && IMG_SavePNG_RW(surface, out, 1) == 0;
    SDL_FreeSurface(surface);
    if (!ok) return false;
    std::error_code ec;
    if (job.file.has_parent_path()) std::filesystem::create_directories(job.file.parent_path(), ec);
    std::string reason;
    return WholeFile::Write(job.file, png.bytes, reason);
}

}  // namespace engine
