#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/Folders.h"

namespace VarnelGames {

// The player's Pictures folder, as the desktop names it: XDG_PICTURES_DIR from the environment,
// else from user-dirs.dirs in the config folder ($XDG_CONFIG_HOME, else ~/.config), else
// ~/Pictures. A value that is not an absolute path after "$HOME" is put in is ignored, as is the
// home folder itself (what user-dirs.dirs says of a folder the player turned off). Nothing
// without an absolute HOME.
class PicturesFolder {
public:
    using EnvironmentLookup = engine::Folders::EnvironmentLookup;

    static std::optional<std::filesystem::path> Resolve(const EnvironmentLookup& environment);
    // The same from the process's own environment.
    static std::optional<std::filesystem::path> Resolve();

    // `path` as a player reads it: "~/..." when it lies in `home`, else whole.
    static std::string Short(const std::filesystem::path& path, const std::filesystem::path& home);
};

}  // namespace VarnelGames
