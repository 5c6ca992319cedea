#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/render/Image.h"

namespace engine::detail {

// The PNG files of Image and PngFileWriter, through SDL_image: decoding any picture it reads to
// RGBA, and encoding RGBA pixels as 8-bit RGB or RGBA. Messages name the file or say "in memory".
class PngCodec {
public:
    // Sets up the PNG support before a thread of another's uses it; the first use would too.
    static void Prepare();
    // Empty, with `error` said, when the file is missing, is no picture or is too large.
    static Image Load(const std::filesystem::path& file, std::string* error);
    // The same from a PNG's bytes; their header is the caller's to have checked.
    static Image LoadBytes(std::span<const uint8_t> bytes, std::string* error);
    // `image` as the bytes of a PNG file, in memory, for the caller to write whole; false when
    // it could not be encoded.
    static bool Encode(const Image& image, bool withAlpha, std::string& png);
};

}  // namespace engine::detail
