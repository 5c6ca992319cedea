#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/window/WindowPlacement.h"

namespace engine {

// The window's place, size and full-screen state between runs, in a small file of its own beside
// the preference store (the game's progress never depends on it):
//
//     whirlwood-window 1
//     673 90 574 1020 0
//
// x, y (the corner of the window's frame), width, height (its inside) in window coordinates,
// then 1 for full screen. Anything else, a missing file, or numbers out of range read as
// nothing: the window then opens where it would on a first start, and the file is written anew
// when it closes. Whether the place still suits the displays is WindowFit's question, not this
// file's.
class WindowPlacementFile {
public:
    static constexpr std::string_view kFormatName = "whirlwood-window";
    static constexpr int kVersion = 1;
    // Far beyond any real desktop, and far from the ends of an int.
    static constexpr int kFarthestPlace = 1000000;
    static constexpr int kLargestSide = 16384;
    static constexpr size_t kLargestFile = 4096;

    static std::string Encode(const WindowPlacement& placement);
    static std::optional<WindowPlacement> Decode(std::string_view text);

    static std::optional<WindowPlacement> Load(const std::filesystem::path& file);
    // Replaces the file whole (WholeFile: flushed, renamed into place, the folder flushed); false,
    // with `reason`, when it cannot.
    static bool Save(const std::filesystem::path& file, const WindowPlacement& placement,
                     std::string& reason);
};

}  // namespace engine
