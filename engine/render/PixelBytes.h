#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace engine {

// The bytes of a raster about to be overwritten whole (read from a file, rasterised into):
// unlike a vector's, they are not zeroed first. At a start the zeroing of a few megabytes of
// rasters cost as much as reading them.
class PixelBytes {
public:
    PixelBytes() = default;
    // `size` bytes whose values are whatever the allocator left: write every one before reading.
    explicit PixelBytes(size_t size) : bytes_(new uint8_t[size]), size_(size) {}

    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }
    size_t size() const { return size_; }
    std::span<const uint8_t> Span() const { return {bytes_.get(), size_}; }

    bool operator==(const PixelBytes& other) const {
        return size_ == other.size_ && (size_ == 0 || std::memcmp(data(), other.data(), size_) == 0);
    }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_ = 0;
};

}  // namespace engine
