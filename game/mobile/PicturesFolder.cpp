/*
 * Works out which folder the player's pictures belong in, and shortens paths for display. Resolve
 * tries the environment, then user-dirs.dirs in the config folder, then Pictures under the home
 * folder, moving on when a source is absent or Expand refuses its value. Variables come through a
 * lookup function, so a caller can supply its own. The folder found is neither created nor checked
 * for existence here.
 */
#include "game/mobile/PicturesFolder.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "engine/platform/FileReader.h"

namespace VarnelGames {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kKey = "XDG_PICTURES_DIR";
// user-dirs.dirs is a few lines; anything far larger is not one.
constexpr size_t kMostUserDirsBytes = 64 * 1024;

std::optional<fs::path> AbsoluteVariable(const PicturesFolder::EnvironmentLookup& environment,
                                         const char* name) {
    std::optional<std::string> value = environment(name);
    // An empty or relative value counts as unset.
    if (!value || value->empty() || value->front() != '/') return std::nullopt;
    return fs::path(*value).lexically_normal();
}

// A folder named as user-dirs.dirs names them: "$HOME/Pictures" or an absolute path.
std::optional<fs::path> Expand(std::string value, const fs::path& home) {
    constexpr std::string_view kHome = "$HOME";
    // With home /home/me, "$HOME/Art" becomes /home/me/Art; a value starting with another
    // variable, such as "$DATA/Art", has no leading slash and is refused below.
    if (value.compare(0, kHome.size(), kHome) == 0) value = home.string() + value.substr(kHome.size());
    if (value.empty() || value.front() != '/' || value.find('\0') != std::string::npos) return std::nullopt;
    fs::path folder = fs::path(value).lexically_normal();
    // A trailing separator leaves an empty last part behind; the folder is the same.
    if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();
    // With home /home/me, "$HOME/" is trimmed to /home/me above and refused here, so Resolve moves
    // on to its next source.
    if (folder == home || folder == "/") return std::nullopt;
    return folder;
}

std::optional<std::string> FromUserDirs(const fs::path& file) {
    std::string bytes;
    std::string reason;
    const auto status = engine::FileReader::Read(file, kMostUserDirsBytes, bytes, reason);
    // A missing file is ordinary and passes silently; other failures are reported, yet also leave
    // Resolve to its default.
    if (status == engine::FileReader::Status::Missing) return std::nullopt;
    if (status != engine::FileReader::Status::Read) {
        std::fprintf(stderr, "pictures folder: not reading %s: %s\n", file.c_str(), reason.c_str());
        return std::nullopt;
    }
    std::istringstream lines(bytes);
    std::string line;
    std::optional<std::string> found;
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        std::string_view rest = std::string_view(line).substr(start);
        if (rest.substr(0, kKey.size()) != kKey) continue;
        rest.remove_prefix(kKey.size());
        // The '=' must follow at once, which keeps out longer keys that merely begin with this
        // one.
        if (rest.empty() || rest.front() != '=') continue;
        rest.remove_prefix(1);
        // The value is quoted; the last line that sets the key wins, as in the shell that reads it.
        if (rest.size() < 2 || rest.front() != '"') continue;
        const size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) continue;
        // Text after the closing quote is ignored. An empty value still replaces an earlier one,
        // and Expand then refuses it.
        found = std::string(rest.substr(1, close - 1));
    }
    return found;
}

}  // namespace

std::optional<fs::path> PicturesFolder::Resolve(const EnvironmentLookup& environment) {
    const std::optional<fs::path> home = AbsoluteVariable(environment, "HOME");
    // Without a home there is neither a default nor a meaning for $HOME, so the other sources are
    // not consulted.
    if (!home) return std::nullopt;
    // data() serves as a C string only because kKey views a whole literal, with its terminating
    // null.
    if (std::optional<std::string> value = environment(kKey.data())) {
        if (auto folder = Expand(*value, *home)) return folder;
    }
    const fs::path config = AbsoluteVariable(environment, "XDG_CONFIG_HOME").value_or(*home / ".config");
    if (std::optional<std::string> value = FromUserDirs(config / "user-dirs.dirs")) {
        if (auto folder = Expand(*value, *home)) return folder;
    }
    return *home / "Pictures";
}

std::optional<fs::path> PicturesFolder::Resolve() {
    return Resolve([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

std::string PicturesFolder::Short(const fs::path& path, const fs::path& home) {
    if (home.empty() || home == "/") return path.string();
    // Compared by whole parts, not characters: /home/me2/a against /home/me gives ../me2/a, so it
    // is shown in full.
    const fs::path inside = path.lexically_relative(home);
    if (inside.empty() || *inside.begin() == "..") return path.string();
    return "~/" + inside.string();
}

}  // namespace VarnelGames
