#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace VarnelGames {

// A copy of a picture kept in a folder of the player's, written so that a crash leaves no half
// picture and nothing already there is ever replaced: the bytes go to a new temporary file
// (never through a link), reach the disk, and take the first free name `stem`.png, `stem`-2.png
// and so on. The folder is made when missing.
class PictureCopy {
public:
    // The copy's name; nothing, with `reason` in words, when no copy could be made.
    static std::optional<std::filesystem::path> Keep(const std::filesystem::path& picture,
                                                     const std::filesystem::path& folder,
                                                     const std::string& stem, std::string& reason);
};

}  // namespace VarnelGames
