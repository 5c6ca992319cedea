// Feeds arbitrary bytes to the SVG size reader and to the picture check built on it. A size it
// answers must be one a raster can be made at: finite, above 0 and at most the largest side. The
// check must agree with the reader (a usable picture has a size), and what it refuses it says
// in a short line of plain text: the reason goes to the terminal inside a content error line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/render/PictureFile.h"

#include "render/SvgInfo.h"

namespace {

using engine::PictureFile;
using engine::SvgInfo;

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "svg size: %s\n", what.c_str());
    std::abort();
}

void ExpectSizeUsable(std::string_view text) {
    const auto size = SvgInfo::NaturalSize(text);
    if (!size) return;
    for (const float side : {size->x, size->y}) {
        if (!std::isfinite(side)) Broken("a side that is not finite");
        if (side <= 0.0f) Broken("a side of " + std::to_string(side));
        if (side > SvgInfo::kLargestSide) Broken("a side of " + std::to_string(side) + ", past the largest");
    }
}

void ExpectCheckAgrees(std::string_view text) {
    const PictureFile::Check check = PictureFile::InspectText(text);
    if (check.verdict == PictureFile::Verdict::Usable) {
        if (!check.reason.empty()) Broken("usable, yet with a reason: " + check.reason);
        if (!SvgInfo::NaturalSize(text)) Broken("usable without a size");
        if (text.size() > PictureFile::kMostBytes) Broken("usable past the most bytes");
        return;
    }
    if (check.verdict != PictureFile::Verdict::Unusable) Broken("text that is neither usable nor unusable");
    if (check.reason.empty()) Broken("refused without a reason");
    if (check.reason.size() > 200) Broken("a reason of " + std::to_string(check.reason.size()) + " bytes");
    for (const char c : check.reason) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) Broken("a reason with byte " + std::to_string(byte));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ExpectSizeUsable(bytes);
    ExpectCheckAgrees(bytes);
    // Most mutations lose the root tag: the bytes are also tried as its attributes.
    const std::string rooted = "<svg " + std::string(bytes) + "></svg>";
    ExpectSizeUsable(rooted);
    ExpectCheckAgrees(rooted);
    return 0;
}
