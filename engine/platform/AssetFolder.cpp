/*
 * Locates the assets folder from the place of the program itself, never from the working folder.
 * Find tries the installed layout first and turns to the source tree only when the program runs
 * from its build folder. Failure comes back as an empty optional with the reason in `error`.
 */
#include "engine/platform/AssetFolder.h"

#include <system_error>

#include "platform/sdl/ProgramPath.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    // An empty path names no folder, so it matches nothing, not even another empty one.
    if (a.empty() || b.empty()) return false;
    std::error_code error;
    return fs::equivalent(a, b, error);
}

}  // namespace

std::optional<fs::path> AssetFolder::Find(const Places& places, std::string& error) {
    // A relative program folder would be read against the working folder, which is exactly
    // what an installed program must never do.
    if (!places.programFolder || !places.programFolder->is_absolute()) {
        error = "the system cannot tell where the program lies, so its assets cannot be found";
        return std::nullopt;
    }
    // Dots are folded by text alone: /opt/game/bin with ../assets gives /opt/game/assets.
    const fs::path installed = (*places.programFolder / places.installed).lexically_normal();
    if (IsFolder(installed)) return installed;
    std::string looked = installed.string();
    if (SameFolder(*places.programFolder, places.buildFolder)) {
        if (IsFolder(places.sourceAssets)) return places.sourceAssets;
        looked += " nor at " + places.sourceAssets.string();
    }
    error = "no assets folder at " + looked;
    return std::nullopt;
}

std::optional<fs::path> AssetFolder::ProgramFolder() { return detail::ProgramPath::Folder(); }

}  // namespace engine
