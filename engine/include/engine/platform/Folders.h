#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where the game keeps what it owns: a persistent data folder (the preference store,
// screenshots) and a temporary cache folder that may be emptied at any time.
//
// By default they follow the XDG base directories: $XDG_DATA_HOME/whirlwood (else
// ~/.local/share/whirlwood) and $XDG_CACHE_HOME/whirlwood (else ~/.cache/whirlwood). An empty
// or relative XDG_* value is ignored, as the XDG rules ask. `--data-dir DIR` puts everything
// under DIR: DIR is the data folder and DIR/cache the cache folder.
class Folders {
public:
    // Answers the value of an environment variable, or nothing when it is unset.
    using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

    // Resolves both folders. Nothing is created here: see Ensure. A relative override is made
    // absolute against the current folder, so messages name the real place.
    static Folders Resolve(const std::optional<std::filesystem::path>& dataDirOverride);
    static Folders Resolve(const std::optional<std::filesystem::path>& dataDirOverride,
                           const EnvironmentLookup& environment);

    const std::filesystem::path& DataFolder() const { return dataFolder; }
    const std::filesystem::path& CacheFolder() const { return cacheFolder; }

    // Creates both folders when missing and checks that each can be written (a probe file is
    // written and removed). On failure, `error` is one line naming the folder and the reason.
    bool Ensure(std::string& error) const;
    // The same for one of them: the progress lives in the data folder, the cache holds only
    // what can be made again.
    bool EnsureData(std::string& error) const { return EnsureOne(dataFolder, "data", error); }
    // A cache folder inside the data folder (`--data-dir`) that is a link, or is reached through
    // one, is refused: it is not the game's own.
    bool EnsureCache(std::string& error) const;
    // The folder the cache's own folders are made under, none of them a link (see OwnFolder): the
    // data folder when the cache lies in it, else the cache folder itself.
    std::filesystem::path CacheRoot() const;

    // A folder below the data folder or the cache folder is the game's own only when no step
    // from that folder down to it is a link (one planted in a data folder that others can write
    // to): nothing is written into another, nor removed from it. A folder outside both is the
    // player's to place and is not checked.
    // True when no step is a link or other than a folder (steps still missing are fine), else
    // false with `reason`, one line.
    bool IsOwnFolder(const std::filesystem::path& folder, std::string& reason) const;
    // Makes the folder, its steps below the data or cache folder one at a time, refusing one that
    // is a link; a folder outside both as create_directories makes it.
    bool MakeOwnFolder(const std::filesystem::path& folder, std::string& reason) const;

    // Removes the temporaries (`<target>.part-<pid>-<serial>`, regular files) that writes of
    // `target` left beside it when a kill cut them short, of processes no longer alive; nothing
    // when the target's folder is not the game's own (see IsOwnFolder). Answers how many went.
    size_t RemoveLeftoversOf(const std::filesystem::path& target) const;

    // The whole content of a regular file of at most `most` bytes (FileReader); nothing when it
    // cannot be read or is larger.
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& file, uint64_t most);

    // Replaces the file with one holding `bytes`, written whole (WholeFile): a failure leaves the
    // old file as it was. False when it cannot be written completely.
    static bool WriteAllBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

private:
    Folders(std::filesystem::path data, std::filesystem::path cache);

    static bool LiesBelow(const std::filesystem::path& folder, const std::filesystem::path& root);
    std::optional<std::filesystem::path> OwnRootOf(const std::filesystem::path& folder) const;
    static bool EnsureOne(const std::filesystem::path& folder, const char* what, std::string& error);

    std::filesystem::path dataFolder;
    std::filesystem::path cacheFolder;
};

}  // namespace engine
