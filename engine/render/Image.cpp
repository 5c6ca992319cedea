/*
 * Makes immutable images from raw pixels, picture files or PNG bytes in memory. The two decoding
 * routes meet in FromSurface, which converts to tightly packed RGBA and goes on to FromRgba, the
 * one place where the shared Data is built and given its id. Failures return an empty Image and
 * pass their message through Say, which does nothing when the caller gave no string.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

namespace {
// Counting starts at 1, which leaves 0 for Image::Id() to return for an empty image.
uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}
void Say(std::string* error, std::string what) {
    if (error) *error = std::move(what);
}
}  // namespace

std::span<const uint8_t> Image::Rgba() const {
    if (!data_) return {};
    return data_->rgba;
}

Image Image::FromRgba(int width, int height, std::vector<uint8_t> rgba, std::string* error) {
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        Say(error, "an image needs a size from 1 to " + std::to_string(kLargestSide) + " pixels a side");
        return {};
    }
    size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (rgba.size() != bytes) {
        Say(error, "an image of " + std::to_string(width) + " x " + std::to_string(height) + " needs " +
                       std::to_string(bytes) + " bytes, not " + std::to_string(rgba.size()));
        return {};
    }
    auto data = std::make_shared<Data>();
    data->width = width;
    data->height = height;
    data->opaque = true;
    // Alpha is the fourth byte of each pixel, so the scan starts at 3 and steps by 4. One value
    // other than 255 settles the answer.
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            data->opaque = false;
            break;
        }
    }
    data->rgba = std::move(rgba);
    data->id = NextId();
    Image image;
    // From here the data is held through a pointer to const, so its fields have to be filled in
    // before this line.
    image.data_ = std::move(data);
    return image;
}

namespace {

// A decoded picture, of any format SDL_image reads, as an image; frees `loaded`. `what` names it
// in a message.
Image FromSurface(SDL_Surface* loaded, const std::string& what, std::string* error) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The source is freed before the result is checked, so a failed conversion does not leak it.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Say(error, "cannot convert the picture " + what + " (" + SDL_GetError() + ")");
        return {};
    }
    Image image;
    // FromPng reaches this point with no earlier size check, so the limit is applied here before
    // the pixel buffer is allocated.
    if (rgba->w > 0 && rgba->h > 0 && rgba->w <= Image::kLargestSide && rgba->h <= Image::kLargestSide) {
        std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
        const size_t row = static_cast<size_t>(rgba->w) * 4;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* from =
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
            // A surface row may be padded: pitch is its stride in bytes, while FromRgba wants
            // exactly width * 4 per row. Copying row by row drops the padding; a picture 3 wide
            // gives 12 bytes a row whatever its pitch.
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

// Most significant byte first, as PNG stores its integers: 0, 0, 1, 0 reads as 256. The caller
// makes sure that four bytes exist from `at`.
uint32_t BigEndian32(std::span<const uint8_t> b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | uint32_t{b[at + 3]};
}

}  // namespace

Image Image::FromPng(const std::filesystem::path& file, std::string* error) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        Say(error, "cannot read the picture " + file.string() + " (" + IMG_GetError() + ")");
        return {};
    }
    return FromSurface(loaded, file.string(), error);
}

Image Image::FromPngBytes(std::span<const uint8_t> bytes, std::string* error) {
    // The signature, then the header chunk: its length, "IHDR", the width and the height.
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr uint8_t kHeader[4] = {'I', 'H', 'D', 'R'};
    // 24 bytes cover the signature (8), chunk length (4), chunk name (4), width (4) and height
    // (4), so the length test has to come first for the reads at 12, 16 and 20 to stay in range.
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
        !std::equal(kHeader, kHeader + 4, bytes.begin() + 12)) {
        Say(error, "the bytes are no PNG picture");
        return {};
    }
    uint32_t width = BigEndian32(bytes, 16);
    uint32_t height = BigEndian32(bytes, 20);
    constexpr auto kLargest = static_cast<uint32_t>(kLargestSide);
    if (width == 0 || height == 0 || width > kLargest || height > kLargest) {
        Say(error, "the PNG picture's size " + std::to_string(width) + " x " + std::to_string(height) +
                       " is not from 1 to " + std::to_string(kLargestSide) + " pixels a side");
        return {};
    }
    // SDL_RWFromConstMem takes its length as an int, so a larger count would not survive the cast.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Say(error, "the PNG picture is too large");
        return {};
    }
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, whether or not decoding succeeds. The stream reads
    // the caller's bytes in place, and decoding ends before this function returns.
    SDL_Surface* loaded = in ? IMG_LoadTyped_RW(in, 1, "PNG") : nullptr;
    if (!loaded) {
        Say(error, std::string("cannot decode the PNG picture (") + IMG_GetError() + ")");
        return {};
    }
    return FromSurface(loaded, "in memory", error);
}

}  // namespace engine
