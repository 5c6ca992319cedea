#include "engine/platform/Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/platform/FileReader.h"

#include "platform/WholeFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* appFolderName = "whirlwood";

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
        if (data.empty()) {
            data = *dataDirOverride;
        }
        data = data.lexically_normal();
        if (data.filename().empty() && data.has_relative_path()) {
            data = data.parent_path();  // "saves/" is the folder "saves"
        }
        return Folders(data, data / "cache");
    }
    const auto dataHome = AbsoluteFromEnvironment(environment, "XDG_DATA_HOME");
    const auto cacheHome = AbsoluteFromEnvironment(environment, "XDG_CACHE_HOME");
    const fs::path home = dataHome && cacheHome ? fs::path() : HomeFolder(environment);
    return Folders(dataHome.value_or(home / ".local" / "share") / appFolderName,
                   cacheHome.value_or(home / ".cache") / appFolderName);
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
    const fs::path probe = folder / (".write-probe-" + std::to_string(getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    int reason = errno;
    if (written) {
        const char byte = 'w';
        written = ::write(fd, &byte, 1) == 1;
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
