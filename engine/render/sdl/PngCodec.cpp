/*
 * Decodes pictures into Image and encodes Image as PNG bytes, with SDL surfaces as the step
 * between. Load and LoadBytes wrap bytes already in memory in an SDL_RWops, let SDL_image decode
 * them, and share FromSurface for the conversion to tightly packed RGBA. Encode goes the other
 * way, through a surface of the wanted format and a MemoryFile that collects the encoder's output.
 * A failed load gives an empty Image, and a failed Encode gives false.
 */
#include "render/sdl/PngCodec.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/FileReader.h"

namespace engine::detail {

namespace {

// A picture file larger than this is no picture of the game's (a picture of the whole screen
// at the largest size is a few tens of megabytes).
constexpr uint64_t kMostFileBytes = uint64_t{256} << 20;

// `error` may be null when the caller wants no message; the text is then dropped.
void Say(std::string* error, std::string what) {
    if (error) *error = std::move(what);
}

// A decoded picture, of any format SDL_image reads, as an image; frees `loaded`. `what` names it
// in a message.
Image FromSurface(SDL_Surface* loaded, const std::string& what, std::string* error) {
    // RGBA32 means the bytes R, G, B, A in memory on any machine. The source is freed before the
    // result is tested, so it is released on both paths.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Say(error, "cannot convert the picture " + what + " (" + SDL_GetError() + ")");
        return {};
    }
    Image image;
    // The sides are checked before the buffer is allocated, so its size is bounded by kLargestSide
    // on each side.
    if (rgba->w > 0 && rgba->h > 0 && rgba->w <= Image::kLargestSide && rgba->h <= Image::kLargestSide) {
        std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
        // The image's rows have no gaps while the surface's may be padded, so rows are copied one
        // by one: `row` steps the target and `pitch` the source.
        const size_t row = static_cast<size_t>(rgba->w) * 4;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* from =
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
            std::copy(from, from + row,
                      pixels.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(y)));
        }
        image = Image::FromRgba(rgba->w, rgba->h, std::move(pixels), error);
    } else {
        Say(error, "the picture " + what + " is too large");
    }
    SDL_FreeSurface(rgba);
    return image;
}

// SDL_image's encoder writes to an SDL_RWops; this one keeps what it writes in memory, so that
// the file can be written whole at once.
struct MemoryFile {
    std::string bytes;
    // Where the next write lands; a seek moves it without changing the bytes.
    size_t at = 0;

    static MemoryFile& Of(SDL_RWops* rw) { return *static_cast<MemoryFile*>(rw->hidden.unknown.data1); }

    // An SDL_RWops over `file`, freed with SDL_FreeRW (close does nothing else).
    static SDL_RWops* Open(MemoryFile& file) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        // Only a pointer is kept, so `file` must stay in place until the SDL_RWops is closed.
        rw->hidden.unknown.data1 = &file;
        rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(Of(self).bytes.size()); };
        rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
            MemoryFile& f = Of(self);
            const Sint64 base = whence == RW_SEEK_SET   ? 0
                                : whence == RW_SEEK_CUR ? static_cast<Sint64>(f.at)
                                                        : static_cast<Sint64>(f.bytes.size());
            // With 10 bytes held, an offset of -10 from the end gives position 0, and -11 is
            // refused before the sum could turn negative.
            if (offset < -base) return SDL_SetError("seek before the start");
            f.at = static_cast<size_t>(base + offset);
            return static_cast<Sint64>(f.at);
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
            MemoryFile& f = Of(self);
            const size_t length = size * count;
            // Grows only when the write passes the end, so overwriting after a seek back keeps
            // what follows. With 8 bytes and `at` 4, writing 2 leaves the size at 8; writing 6
            // makes it 10.
            if (f.at + length > f.bytes.size()) f.bytes.resize(f.at + length);
            std::memcpy(f.bytes.data() + f.at, data, length);
            f.at += length;
            // SDL expects the number of objects written, not of bytes.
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

void PngCodec::Prepare() { IMG_Init(IMG_INIT_PNG); }

Image PngCodec::Load(const std::filesystem::path& file, std::string* error) {
    // Read as every outside file is: a pipe or a device in its place is refused at once.
    std::string bytes;
    std::string reason;
    const FileReader::Status status = FileReader::Read(file, kMostFileBytes, bytes, reason);
    if (status != FileReader::Status::Read) {
        Say(error, "cannot read the picture " + file.string() + " (" +
                       (status == FileReader::Status::Missing ? std::string("no such file") : reason) + ")");
        return {};
    }
    // The stream reads straight from `bytes` without a copy, so the string has to outlive the
    // decoding. The limit of 268435456 bytes given to the reader fits the int taken here.
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream whether or not the decoding succeeds.
    SDL_Surface* loaded = in ? IMG_Load_RW(in, 1) : nullptr;
    if (!loaded) {
        Say(error, "cannot read the picture " + file.string() + " (" + IMG_GetError() + ")");
        return {};
    }
    return FromSurface(loaded, file.string(), error);
}

Image PngCodec::LoadBytes(std::span<const uint8_t> bytes, std::string* error) {
    // SDL_RWFromConstMem takes its length as an int, so a larger span is refused before the cast.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Say(error, "the PNG picture is too large");
        return {};
    }
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = in ? IMG_LoadTyped_RW(in, 1, "PNG") : nullptr;
    if (!loaded) {
        Say(error, std::string("cannot decode the PNG picture (") + IMG_GetError() + ")");
        return {};
    }
    return FromSurface(loaded, "in memory", error);
}

bool PngCodec::Encode(const Image& image, bool withAlpha, std::string& png) {
    if (image.Empty()) return false;
    const int w = image.Width();
    const int h = image.Height();
    const Uint32 format = withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, withAlpha ? 32 : 24, format);
    if (!surface) return false;
    // Source rows are w * 4 bytes; the surface's own pitch is used for the target because SDL pads
    // rows. At 24 bits, a width of 3 needs 9 bytes but has a pitch of 12. RGB24 drops the alpha.
    bool ok = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, image.Rgba().data(), w * 4, format,
                                surface->pixels, surface->pitch) == 0;
    MemoryFile file;
    SDL_RWops* out = ok ? MemoryFile::Open(file) : nullptr;
    // The 1 closes `out`, which frees the SDL_RWops but not `file`, so the bytes can still be
    // moved out below. On failure `png` keeps what it had.
    ok = out && IMG_SavePNG_RW(surface, out, 1) == 0;
    SDL_FreeSurface(surface);
    if (ok) png = std::move(file.bytes);
    return ok;
}

}  // namespace engine::detail
