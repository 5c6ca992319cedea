#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/FileReader.h"

namespace engine {

// Whether an SVG file is one the rasteriser can draw, told before anything is drawn: a picture
// that is not would be drawn as the magenta placeholder, and a huge one would hold up the start.
class PictureFile {
public:
    // The largest shipped picture is under 7 KB; a few hundred times that is still a picture,
    // while the rasteriser spends seconds on tens of megabytes of paths. It is the most the
    // reader reads of a picture, so a picture the check passes is one the game will draw.
    static constexpr std::size_t kMostBytes = FileReader::kPictureBytes;

    enum class Verdict { Usable, Missing, Unreadable, Unusable };
    struct Check {
        Verdict verdict = Verdict::Usable;
        std::string reason;  // why not, in a few words of plain text ("is empty"); empty when usable
    };

    static Check Inspect(const std::filesystem::path& file);
    // The same for the bytes of a file already read: Usable or Unusable.
    static Check InspectText(std::string_view text);
};

}  // namespace engine
