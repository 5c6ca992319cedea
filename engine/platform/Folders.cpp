#include "engine/platform/Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

bool Folders::Ensure(std::string& error) const {
    return EnsureOne(dataFolder, "data", error) && EnsureOne(cacheFolder, "cache", error);
}

std::optional<std::vector<uint8_t>> Folders::ReadAllBytes(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    ::close(fd);
    return bytes;
}

bool Folders::WriteAllBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return ::close(fd) == 0;
}

}  // namespace engine
