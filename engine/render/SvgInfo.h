#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/platform/FileReader.h"

namespace engine {

// What the engine needs to know about an SVG before rasterising it: its own size in pixels, read
// from the root element the way the rasteriser reads it (width and height at 96 dpi, else the
// viewBox), and its text.
class SvgInfo {
public:
    // No picture of the game comes near this on a side (the backdrop is 900 x 1600); a larger one
    // is a slip of the keyboard, and its raster would not fit in memory.
    static constexpr float kLargestSide = 16384.0f;

    // Empty unless both sides are finite, above 0 and at most kLargestSide.
    static std::optional<Vector2> NaturalSize(std::string_view svgText);
    // The picture's text, read as a picture is (FileReader, at most kPictureBytes): nothing when
    // it is missing, is no regular file or is larger. Whoever reports the picture says why.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
    // The same, with what became of the read and why it was refused.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file, FileReader::Status& status,
                                               std::string& reason);
};

}  // namespace engine
