#include "engine/platform/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

const char* NotARegularFile(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "it is a named pipe, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a regular file";
    }
    return "it is not a regular file";
}

std::string TooLarge(uint64_t size, uint64_t most) {
    return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(most) +
           " a file of its kind may hold";
}

}  // namespace

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

FileReader::Status FileReader::Open(const fs::path& path, uint64_t most, std::string& reason, Links links) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    // A look before opening keeps a device from being opened at all (opening one can have effects
    // of its own); what counts is the look at the file once open, below.
    struct stat info {};
    const int looked = links == Links::Follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (looked != 0) {
        // Nothing is there: no such name, or a part of the path that is a file, not a folder.
        if (errno == ENOENT || errno == ENOTDIR) {
            return Status::Missing;
        }
        reason = std::strerror(errno);
        return Status::Unreadable;
    }
    if (S_ISLNK(info.st_mode)) {
        reason = "it is a link, and files of its kind are never read through one";
        return Status::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = NotARegularFile(info.st_mode);
        return Status::Unreadable;
    }
    // Something else may take the name between the look and the open: O_NONBLOCK keeps even a
    // pipe put there from waiting, and the open file is what is judged.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        if (errno == ENOENT) {
            return Status::Missing;
        }
        reason = errno == ELOOP && links == Links::Refuse
                     ? "it is a link, and files of its kind are never read through one"
                     : std::strerror(errno);
        return Status::Unreadable;
    }
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return Status::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = NotARegularFile(info.st_mode);
        ::close(fd);
        return Status::Unreadable;
    }
    const auto size = static_cast<uint64_t>(std::max<off_t>(info.st_size, 0));
    if (size > most) {
        reason = TooLarge(size, most);
        ::close(fd);
        return Status::TooLarge;
    }
    fd_ = fd;
    size_ = size;
    return Status::Read;
}

bool FileReader::ReadExactly(void* into, size_t count, std::string& reason) {
    auto* at = static_cast<char*>(into);
    size_t done = 0;
    while (done < count) {
        const ssize_t got = fd_ < 0 ? -1 : ::read(fd_, at + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            reason = fd_ < 0 ? "no file is open" : std::strerror(errno);
            return false;
        }
        if (got == 0) {
            reason = "it ends after " + std::to_string(done) + " of the " + std::to_string(count) +
                     " bytes expected";
            return false;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

FileReader::Status FileReader::Read(const fs::path& path, uint64_t most, std::string& bytes,
                                    std::string& reason, Links links) {
    bytes.clear();
    FileReader file;
    const Status opened = file.Open(path, most, reason, links);
    if (opened != Status::Read) {
        return opened;
    }
    bytes.reserve(static_cast<size_t>(file.Size()));
    // Never more than `most`, whatever the file grows to meanwhile: one byte past it is enough to
    // know.
    char buffer[16384];
    for (;;) {
        const uint64_t room = most - std::min<uint64_t>(most, bytes.size()) + 1;
        const ssize_t count =
            ::read(file.fd_, buffer, static_cast<size_t>(std::min<uint64_t>(sizeof buffer, room)));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            reason = std::strerror(errno);
            bytes.clear();
            return Status::Unreadable;
        }
        if (count == 0) {
            return Status::Read;
        }
        if (bytes.size() + static_cast<size_t>(count) > most) {
            reason = "it grew past the " + std::to_string(most) +
                     " bytes a file of its kind may hold while it was read";
            bytes.clear();
            bytes.shrink_to_fit();
            return Status::TooLarge;
        }
        bytes.append(buffer, static_cast<size_t>(count));
    }
}

}  // namespace engine
