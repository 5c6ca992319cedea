#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Pixels to draw: RGBA, 8 bits a channel, rows from the top. Decoded from a PNG file or made
// from pixels in memory (a screenshot of the game). An image never changes once made, so copies
// share their pixels, and the renderer keeps one texture per image whatever the number of copies;
// new pixels make a new image with a new Id().
class Image {
public:
    // The largest side accepted; larger pictures are refused, not scaled.
    static constexpr int kLargestSide = 16384;

    Image() = default;
    // Empty, with `error` said, when the sizes are not positive, too large, or do not match the
    // bytes (width * height * 4).
    static Image FromRgba(int width, int height, std::vector<uint8_t> rgba, std::string* error = nullptr);
    // The same from pixels whose every alpha the caller made 255 (a screen read without alpha),
    // which are not looked through again.
    static Image FromOpaqueRgba(int width, int height, std::vector<uint8_t> rgba,
                                std::string* error = nullptr);
    // Empty, with `error` said, when the file is missing or is no picture SDL_image can read.
    static Image FromPng(const std::filesystem::path& file, std::string* error = nullptr);
    // The same from a PNG file's bytes already read (a file checked and read by the caller).
    // Empty, with `error` said, when they are no PNG, or its header gives a side larger than
    // kLargestSide: that is refused before anything is decoded.
    static Image FromPngBytes(std::span<const uint8_t> bytes, std::string* error = nullptr);

    bool Empty() const { return data_ == nullptr; }
    int Width() const { return data_ ? data_->width : 0; }
    int Height() const { return data_ ? data_->height : 0; }
    std::span<const uint8_t> Rgba() const;
    // Every alpha 255: drawn without blending.
    bool Opaque() const { return data_ && data_->opaque; }
    // The same for copies of one image, different for images made apart; 0 when empty.
    uint64_t Id() const { return data_ ? data_->id : 0; }

private:
    // `opaque`: every alpha is known to be 255; otherwise they are looked at.
    static Image Made(int width, int height, std::vector<uint8_t> rgba, std::string* error, bool opaque);
    struct Data {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        bool opaque = false;
        uint64_t id = 0;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace engine
