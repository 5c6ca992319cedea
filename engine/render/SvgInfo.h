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
    static std::optional<Vector2> NaturalSize(std::string_view svgText);
    // The picture's text, read as a picture is (FileReader, at most kPictureBytes): nothing when
    // it is missing, is no regular file or is larger. Whoever reports the picture says why.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
    // The same, with what became of the read and why it was refused.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file, FileReader::Status& status,
                                               std::string& reason);
};

}  // namespace engine
