/*
 * Settles where the game's data and cache live, from an override or the environment, and makes and
 * checks those folders. Resolve only works out the two paths; EnsureCache creates the cache folder
 * and proves with a probe file that it can be written. Whether a folder is the game's own is
 * decided on the text of its path, and OwnFolder::Reach then looks on the disk for links below the
 * root found that way.
 */
#include "engine/platform/Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "engine/platform/FileReader.h"

#include "platform/OwnFolder.h"
#include "platform/WholeFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* appFolderName = "whirlwood";

// An unset variable gives nothing, an empty one an empty string. The value is copied because a
// later change to the environment may overwrite what getenv points at.
std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

// The XDG rules: a base directory must be absolute; anything else is treated as unset.
std::optional<fs::path> AbsoluteFromEnvironment(const Folders::EnvironmentLookup& environment,
                                                const char* name) {
    const auto value = environment(name);
    if (!value || value->empty() || !fs::path(*value).is_absolute()) {
        return std::nullopt;
    }
    return fs::path(*value);
}

fs::path HomeFolder(const Folders::EnvironmentLookup& environment) {
    if (auto home = AbsoluteFromEnvironment(environment, "HOME")) {
        return *home;
    }
    // No usable HOME (some service managers start programs without one): ask the user database.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return fs::path(entry->pw_dir);
    }
    return fs::path("/tmp");
}

}  // namespace

Folders::Folders(fs::path data, fs::path cache)
    : dataFolder(std::move(data)), cacheFolder(std::move(cache)) {}

Folders Folders::Resolve(const std::optional<fs::path>& dataDirOverride) {
    return Resolve(dataDirOverride, ProcessEnvironment);
}

Folders Folders::Resolve(const std::optional<fs::path>& dataDirOverride,
                         const EnvironmentLookup& environment) {
    if (dataDirOverride) {
        std::error_code ignored;
        fs::path data = fs::absolute(*dataDirOverride, ignored);
        // fs::absolute gives an empty path when it fails; the override is then used as given.
        if (data.empty()) {
            data = *dataDirOverride;
        }
        data = data.lexically_normal();
        // The path "/" has no file name either, but nothing relative in it, so it is left alone.
        if (data.filename().empty() && data.has_relative_path()) {
            data = data.parent_path();  // "saves/" is the folder "saves"
        }
        // With the cache inside the override, CacheRoot answers with the data folder, and links
        // are looked for from there down.
        return Folders(data, data / "cache");
    }
    const auto dataHome = AbsoluteFromEnvironment(environment, "XDG_DATA_HOME");
    const auto cacheHome = AbsoluteFromEnvironment(environment, "XDG_CACHE_HOME");
    // The home folder is looked up only if one of the two variables is unusable. With
    // HOME=/home/player and neither set, the results are /home/player/.local/share/whirlwood and
    // /home/player/.cache/whirlwood.
    const fs::path home = dataHome && cacheHome ? fs::path() : HomeFolder(environment);
    return Folders(dataHome.value_or(home / ".local" / "share") / appFolderName,
                   cacheHome.value_or(home / ".cache") / appFolderName);
}

fs::path Folders::CacheRoot() const { return LiesBelow(cacheFolder, dataFolder) ? dataFolder : cacheFolder; }

// Compares the paths name by name, as text, without resolving links. Against /data, /data/cache
// gives "cache" and counts, while /database gives "../database" and does not. A folder equal to
// the root gives "." and counts as below it. An empty result means there is no relative path, as
// between an absolute and a relative one.
bool Folders::LiesBelow(const fs::path& folder, const fs::path& root) {
    const fs::path below = folder.lexically_normal().lexically_relative(root.lexically_normal());
    return !below.empty() && *below.begin() != "..";
}

std::optional<fs::path> Folders::OwnRootOf(const fs::path& folder) const {
    // The data folder first: a cache inside it (--data-dir) is checked from the data folder down.
    if (LiesBelow(folder, dataFolder)) return dataFolder;
    if (LiesBelow(folder, cacheFolder)) return cacheFolder;
    return std::nullopt;
}

// A folder outside both roots passes, having no steps of the game's own to check. A missing one
// passes too, but `reason` is filled in all the same, so it means something only when the answer
// is false.
bool Folders::IsOwnFolder(const fs::path& folder, std::string& reason) const {
    const std::optional<fs::path> root = OwnRootOf(folder);
    if (!root) return true;
    const OwnFolder::State state = OwnFolder::Reach(*root, folder, false, reason);
    return state == OwnFolder::State::Ready || state == OwnFolder::State::Missing;
}

bool Folders::MakeOwnFolder(const fs::path& folder, std::string& reason) const {
    const std::optional<fs::path> root = OwnRootOf(folder);
    std::error_code failure;
    // The root comes first, parents included, and may be reached through a link: Reach makes only
    // the steps below it and could not make them in an absent root. Outside both roots, this call
    // does the whole job.
    fs::create_directories(root ? *root : folder, failure);
    if (failure) {
        reason = "cannot make " + (root ? *root : folder).string() + ": " + failure.message();
        return false;
    }
    return !root || OwnFolder::Reach(*root, folder, true, reason) == OwnFolder::State::Ready;
}

size_t Folders::RemoveLeftoversOf(const fs::path& target) const {
    std::string reason;
    const fs::path folder = target.parent_path();
    // A bare file name has no parent to search, and a folder reached through a planted link is not
    // pruned; both give 0.
    if (folder.empty() || !IsOwnFolder(folder, reason)) return 0;
    const std::string name = target.filename().string();
    return WholeFile::RemoveDeadLeftovers(folder, [&name](std::string_view of) { return of == name; });
}

bool Folders::EnsureCache(std::string& error) const {
    // Inside the data folder, which others may write to (a --data-dir in a shared place), a link
    // planted at cache/ is not the game's folder, and nothing goes through it.
    std::string reason;
    // This has to come before EnsureOne, whose create_directories accepts a link to a folder. A
    // cache that is its own root skips it, since the player may place a root through a link.
    if (CacheRoot() != cacheFolder && !MakeOwnFolder(cacheFolder, reason)) {
        error = "cannot use the cache folder " + cacheFolder.string() + ": " + reason;
        return false;
    }
    return EnsureOne(cacheFolder, "cache", error);
}

bool Folders::EnsureOne(const fs::path& folder, const char* what, std::string& error) {
    std::error_code failure;
    fs::create_directories(folder, failure);
    if (failure) {
        error = std::string("cannot create the ") + what + " folder " + folder.string() + ": " +
                failure.message();
        return false;
    }
    if (!fs::is_directory(folder, failure)) {
        error = std::string("cannot use the ") + what + " folder " + folder.string() + ": it is not a folder";
        return false;
    }
    // A name nobody can guess, made only when nothing holds it and never through a link: the
    // probe must not truncate a file that someone planted at a name they could foresee.
    std::random_device entropy;
    int fd = -1;
    // Starts as EEXIST so that the loop is entered. A taken name draws another, up to 16 times,
    // while a different error, such as EACCES, ends the loop at once.
    int reason = EEXIST;
    fs::path probe;
    for (int tries = 0; tries < 16 && fd < 0 && reason == EEXIST; ++tries) {
        const uint64_t unguessable = (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
        char name[64];
        std::snprintf(name, sizeof name, ".write-probe-%d-%016llx", static_cast<int>(getpid()),
                      static_cast<unsigned long long>(unguessable));
        probe = folder / name;
        fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        reason = fd < 0 ? errno : 0;
    }
    bool written = fd >= 0;
    if (written) {
        const char byte = 'w';
        written = ::write(fd, &byte, 1) == 1;
        // Kept before close and unlink, which may change errno.
        reason = errno;
        ::close(fd);
        ::unlink(probe.c_str());
    }
    if (!written) {
        error = std::string("cannot write to the ") + what + " folder " + folder.string() + ": " +
                std::strerror(reason);
        return false;
    }
    return true;
}

bool Folders::Ensure(std::string& error) const { return EnsureData(error) && EnsureCache(error); }

// A missing, unreadable or oversized file gives nothing; an empty file gives an empty vector. A
// file of exactly `most` bytes is still read.
std::optional<std::vector<uint8_t>> Folders::ReadAllBytes(const fs::path& file, uint64_t most) {
    std::string bytes;
    std::string reason;
    if (FileReader::Read(file, most, bytes, reason) != FileReader::Status::Read) return std::nullopt;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool Folders::WriteAllBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::string reason;
    return WholeFile::Write(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            reason);
}

}  // namespace engine
