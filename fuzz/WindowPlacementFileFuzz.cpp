// Feeds arbitrary bytes to the window placement file's reader. A placement it takes must be one
// the window can be put at (inside the bounds the file promises) and must survive a rewrite:
// encoded again it reads back the same, and the rewrite is the one canonical text of it.
//
// A mutated file seldom keeps its first line, so the bytes are also tried as the numbers' line
// under the right header.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/window/WindowPlacementFile.h"

namespace {

using engine::WindowPlacement;
using engine::WindowPlacementFile;

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "window placement: %s\n", what.c_str());
    std::abort();
}

void ExpectRewriteKeeps(std::string_view text) {
    const auto placement = WindowPlacementFile::Decode(text);
    if (!placement) return;
    const engine::ScreenArea& a = placement->area;
    const int far = WindowPlacementFile::kFarthestPlace;
    const int side = WindowPlacementFile::kLargestSide;
    if (a.x < -far || a.x > far || a.y < -far || a.y > far) Broken("a place past the farthest");
    if (a.width <= 0 || a.height <= 0 || a.width > side || a.height > side) Broken("a size out of bounds");
    const std::string encoded = WindowPlacementFile::Encode(*placement);
    const auto reread = WindowPlacementFile::Decode(encoded);
    if (!reread) Broken("its own rewrite is refused");
    if (!(*reread == *placement)) Broken("the rewrite reads back another placement");
    if (WindowPlacementFile::Encode(*reread) != encoded) Broken("the rewrite is not canonical");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ExpectRewriteKeeps(bytes);
    ExpectRewriteKeeps(std::string(WindowPlacementFile::kFormatName) + " " +
                       std::to_string(WindowPlacementFile::kVersion) + "\n" + std::string(bytes));
    return 0;
}
