/*
 * Builds images from raw RGBA bytes or PNG data. Both raw-pixel entry points go through Made,
 * which checks the size and byte count before it puts the pixels into shared data with a fresh id.
 * PNG bytes have their header checked here before the codec sees them, while a PNG file goes
 * straight to it. A refusal here gives an empty image, with the reason in `error` if the caller
 * passed one.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdint>

#include "render/sdl/PngCodec.h"

namespace engine {

namespace {
uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}
void Say(std::string* error, std::string what) {
    if (error) *error = std::move(what);
}
}  // namespace

// The span borrows the pixels without copying them, so an image sharing them must outlive it.
std::span<const uint8_t> Image::Rgba() const {
    if (!data_) return {};
    return data_->rgba;
}

Image Image::FromRgba(int width, int height, std::vector<uint8_t> rgba, std::string* error) {
    return Made(width, height, std::move(rgba), error, false);
}

// The caller vouches that every alpha is 255; Made takes its word and skips the scan.
Image Image::FromOpaqueRgba(int width, int height, std::vector<uint8_t> rgba, std::string* error) {
    return Made(width, height, std::move(rgba), error, true);
}

Image Image::Made(int width, int height, std::vector<uint8_t> rgba, std::string* error, bool opaque) {
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        Say(error, "an image needs a size from 1 to " + std::to_string(kLargestSide) + " pixels a side");
        return {};
    }
    // Widened before multiplying, so the product is not computed in int; 2 x 3 pixels need 24
    // bytes.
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
    // Alpha is every fourth byte, from index 3; the first one below 255 settles it.
    for (size_t i = 3; !opaque && i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            data->opaque = false;
            break;
        }
    }
    // Moved only after the scan, which still reads `rgba`.
    data->rgba = std::move(rgba);
    data->id = NextId();
    Image image;
    image.data_ = std::move(data);
    return image;
}

namespace {

uint32_t BigEndian32(std::span<const uint8_t> b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | uint32_t{b[at + 3]};
}

}  // namespace

Image Image::FromPng(const std::filesystem::path& file, std::string* error) {
    return detail::PngCodec::Load(file, error);
}

Image Image::FromPngBytes(std::span<const uint8_t> bytes, std::string* error) {
    // The signature, then the header chunk: its length, "IHDR", the width and the height.
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr uint8_t kHeader[4] = {'I', 'H', 'D', 'R'};
    // 24 bytes reach the end of the height field; testing the length first keeps the comparisons
    // and reads below in bounds.
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
        !std::equal(kHeader, kHeader + 4, bytes.begin() + 12)) {
        Say(error, "the bytes are no PNG picture");
        return {};
    }
    // Kept unsigned, so a value with its top bit set fails as too large instead of turning
    // negative.
    uint32_t width = BigEndian32(bytes, 16);
    uint32_t height = BigEndian32(bytes, 20);
    constexpr auto kLargest = static_cast<uint32_t>(kLargestSide);
    if (width == 0 || height == 0 || width > kLargest || height > kLargest) {
        Say(error, "the PNG picture's size " + std::to_string(width) + " x " + std::to_string(height) +
                       " is not from 1 to " + std::to_string(kLargestSide) + " pixels a side");
        return {};
    }
    return detail::PngCodec::LoadBytes(bytes, error);
}

}  // namespace engine
