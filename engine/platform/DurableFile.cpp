/*
 * Wraps the POSIX calls for files that must survive a crash: create and flush, rename, link, and
 * flush the folder. Each step reports failure through its return value and puts the system's words
 * in `reason`. Flushing a file does not flush its name, so a caller that needs a new file, link or
 * rename to last calls SyncFolder on the folder afterwards. The two moves that look for a free
 * name share a rename that refuses to replace.
 */
#include "engine/platform/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Failure(std::string_view what, const fs::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// Renames without replacing; EEXIST when `to` is taken.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step, so no file can appear at `to` in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // These two mean the flag or the call is not supported, so the slower way below is tried; any
    // other error, EEXIST included, is the answer.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
#endif
    // The file system cannot refuse for us: check first. Only this process writes here.
    struct stat existing {};
    // lstat looks at the name itself, so even a link that points nowhere counts as taken.
    if (::lstat(to.c_str(), &existing) == 0) {
        return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Writes all of `pieces`, one after the other, to the open `fd`, flushes them to the disk and
// closes it; `fd` is closed whatever happens.
bool WriteAllAndClose(int fd, const fs::path& path, std::span<const std::string_view> pieces,
                      std::string& reason) {
    for (const std::string_view bytes : pieces) {
        size_t done = 0;
        while (done < bytes.size()) {
            // A write may take only part: if 4 of 10 bytes go, `done` is 4 and the next call
            // offers the other 6.
            const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
            // A signal came before anything was written, so the same bytes are tried again.
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                // The reason is made before the close, which may overwrite errno.
                reason = Failure("cannot write", path, errno);
                ::close(fd);
                return false;
            }
            done += static_cast<size_t>(count);
        }
    }
    // Until this returns, the bytes may sit only in the system's memory.
    if (::fsync(fd) != 0) {
        reason = Failure("cannot flush", path, errno);
        ::close(fd);
        return false;
    }
    // Some file systems report a late write error only here, so a failed close fails the whole
    // write.
    if (::close(fd) != 0) {
        reason = Failure("cannot close", path, errno);
        return false;
    }
    return true;
}

}  // namespace

// An existing file at `to` is replaced in one step: readers see the old file or the new one, never
// a mixture. The contents of `from` should be flushed beforehand, as nothing here does it.
bool DurableFile::Replace(const fs::path& from, const fs::path& to, std::string& reason) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        reason = Failure("cannot rename " + from.string() + " to", to, errno);
        return false;
    }
    return true;
}

bool DurableFile::WriteNewSynced(const fs::path& path, std::string_view bytes, bool& taken,
                                 std::string& reason) {
    return WriteNewSynced(path, std::span(&bytes, 1), taken, reason);
}

bool DurableFile::WriteNewSynced(const fs::path& path, std::span<const std::string_view> pieces, bool& taken,
                                 std::string& reason) {
    taken = false;
    // O_EXCL makes creation fail if the name exists, even as a link, so an existing file is never
    // overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Lets the caller tell a name in use, where another name may help, from a real failure.
        taken = errno == EEXIST;
        reason = Failure("cannot create", path, errno);
        return false;
    }
    // The file is ours alone (O_EXCL): one that is not whole goes.
    if (WriteAllAndClose(fd, path, pieces, reason)) {
        return true;
    }
    ::unlink(path.c_str());
    return false;
}

std::optional<fs::path> DurableFile::MoveToFreeName(const fs::path& from, const fs::path& folder,
                                                    std::string_view stem, std::string_view extension,
                                                    std::string& reason) {
    // Bounded, as MoveAside is.
    for (int n = 1; n <= 100000; ++n) {
        // With stem "save" and extension ".dat" the names tried are save.dat, save-2.dat,
        // save-3.dat.
        std::string name(stem);
        if (n > 1) {
            name += '-';
            name += std::to_string(n);
        }
        name += extension;
        const fs::path to = folder / name;
        const int error = RenameNoReplace(from, to);
        if (error == 0) {
            return to;
        }
        // Only a taken name is worth another try; a missing source or a full disk would fail the
        // same way each time.
        if (error != EEXIST) {
            reason = Failure("cannot rename " + from.string() + " to", to, error);
            return std::nullopt;
        }
    }
    reason = "no free name in " + folder.string();
    return std::nullopt;
}

// Gives the file a second name without copying it. Both must be on one file system, and a taken
// `to` is an error, not replaced.
bool DurableFile::Link(const fs::path& existing, const fs::path& to, std::string& reason) {
    if (::link(existing.c_str(), to.c_str()) != 0) {
        reason = Failure("cannot link " + existing.string() + " to", to, errno);
        return false;
    }
    return true;
}

std::optional<fs::path> DurableFile::MoveAside(const fs::path& path, std::string_view suffix,
                                               std::string& reason) {
    // Bounded so that a folder full of old copies cannot hang the start.
    for (int n = 1; n <= 100000; ++n) {
        fs::path aside = path;
        // Appends to the file name itself, with no separator: save.dat with suffix ".old" becomes
        // save.dat.old1, in the same folder.
        aside += std::string(suffix) + std::to_string(n);
        const int error = RenameNoReplace(path, aside);
        if (error == 0) {
            return aside;
        }
        if (error != EEXIST) {
            reason = Failure("cannot rename " + path.string() + " to", aside, error);
            return std::nullopt;
        }
    }
    reason = "no free name to move " + path.string() + " aside";
    return std::nullopt;
}

bool DurableFile::SyncFolder(const fs::path& folder, std::string& reason) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        reason = Failure("cannot open folder", folder, errno);
        return false;
    }
    // Some file systems cannot flush a folder (EINVAL); their renames are as durable as they get.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    // Kept now because the close below may change errno before the message is made.
    const int error = errno;
    ::close(fd);
    if (!synced) {
        reason = Failure("cannot flush folder", folder, error);
    }
    return synced;
}

}  // namespace engine
