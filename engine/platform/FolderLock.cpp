#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Opens the lock file without following a link at its name, without waiting on a pipe someone
// put there, and without truncating anything: nothing is ever written to it, so whatever the
// name points at is left as it was. A read-only folder still lets an existing file be locked.
int OpenLockFile(const fs::path& file, std::string& reason) {
    constexpr int kFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        reason = "cannot open " + file.string() + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = "cannot use " + file.string() + ": it is not a plain file";
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FolderLock FolderLock::Take(const fs::path& folder) {
    std::string reason;
    const int fd = OpenLockFile(folder / kFileName, reason);
    if (fd < 0) return FolderLock(State::Unavailable, -1, reason);
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) return FolderLock(State::Held, fd, "");
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return FolderLock(State::InUse, -1, "");
    return FolderLock(State::Unavailable, -1,
                      "cannot lock " + (folder / kFileName).string() + ": " + std::strerror(error));
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), reason_(std::move(other.reason_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        state_ = other.state_;
        fd_ = std::exchange(other.fd_, -1);
        reason_ = std::move(other.reason_);
    }
    return *this;
}

FolderLock::~FolderLock() {
    // Closing the last descriptor is what releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
