#include "platform/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <limits>
#include <optional>

#include "engine/platform/DurableFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPartMark = ".part-";

// Counted across the whole process: two threads writing the same target take different serials.
std::atomic<uint64_t> serials{0};

// A name that something holds is passed over; this many in a row means something is wrong
// with the folder rather than unlucky.
constexpr int kTriesOfAFreeName = 64;

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

fs::path WholeFile::TemporaryFor(const fs::path& target, uint64_t serial) {
    fs::path temporary = target;
    temporary += std::string(kPartMark) + std::to_string(::getpid()) + "-" + std::to_string(serial);
    return temporary;
}

fs::path WholeFile::NextTemporaryFor(const fs::path& target) {
    return TemporaryFor(target, serials.load(std::memory_order_relaxed) + 1);
}

bool WholeFile::IsTemporary(const fs::path& path) {
    const std::string name = path.filename().string();
    const size_t mark = name.rfind(kPartMark);
    if (mark == std::string::npos || mark == 0) return false;
    const std::string_view rest = std::string_view(name).substr(mark + kPartMark.size());
    const size_t dash = rest.find('-');
    return dash != std::string_view::npos && AllDigits(rest.substr(0, dash)) &&
           AllDigits(rest.substr(dash + 1));
}

namespace {

// The process id of `<target>.part-<pid>-<serial>`, and its target; nothing for any other name.
std::optional<pid_t> LeftoverOf(std::string_view name, std::string_view& target) {
    const size_t mark = name.rfind(kPartMark);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    const std::string_view rest = name.substr(mark + kPartMark.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view pid = rest.substr(0, dash);
    if (!AllDigits(pid) || !AllDigits(rest.substr(dash + 1)) || pid.size() > 10 || pid[0] == '0')
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : pid) value = value * 10 + static_cast<uint64_t>(c - '0');
    // No process has such an id: not a name this process's kind ever made.
    if (value > static_cast<uint64_t>(std::numeric_limits<pid_t>::max())) return std::nullopt;
    target = name.substr(0, mark);
    return static_cast<pid_t>(value);
}

bool Alive(pid_t pid) {
    // Signal 0 only asks whether the process is there; EPERM is a living process of someone else.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

size_t WholeFile::RemoveLeftovers(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string own = target.filename().string();
    size_t removed = 0;
    std::error_code failure;
    for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure)) {
        // Exactly `<target>.part-<pid>-<serial>`, of a process other than this one.
        std::string_view of;
        const std::string name = it->path().filename().string();
        const std::optional<pid_t> pid = LeftoverOf(name, of);
        if (!pid || of != own || *pid == ::getpid()) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored) && fs::remove(it->path(), ignored))
            ++removed;
    }
    return removed;
}

bool WholeFile::Write(const fs::path& target, std::string_view bytes, std::string& reason,
                      const BeforeReplace& beforeReplace) {
    return Write(target, std::span(&bytes, 1), reason, beforeReplace);
}

bool WholeFile::Write(const fs::path& target, std::span<const std::string_view> pieces, std::string& reason,
                      const BeforeReplace& beforeReplace) {
    fs::path temporary;
    bool written = false;
    for (int tries = 0; tries < kTriesOfAFreeName && !written; ++tries) {
        temporary = TemporaryFor(target, serials.fetch_add(1, std::memory_order_relaxed) + 1);
        bool taken = false;
        written = DurableFile::WriteNewSynced(temporary, pieces, taken, reason);
        // WriteNewSynced removes a file it made and could not finish; any other failure than a
        // name in use stops here, with nothing made.
        if (!written && !taken) return false;
    }
    if (!written) return false;
    if ((beforeReplace && !beforeReplace(reason)) || !DurableFile::Replace(temporary, target, reason)) {
        ::unlink(temporary.c_str());
        return false;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    return DurableFile::SyncFolder(folder, reason);
}

size_t WholeFile::RemoveDeadLeftovers(const fs::path& folder, const OwnedName& owned) {
    // The folder is opened once, never followed if a link, and each file looked at and removed
    // where it lies in it.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return 0;
    const int listed = ::dup(dir);
    DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (listing == nullptr) {
        if (listed >= 0) ::close(listed);
        ::close(dir);
        return 0;
    }
    size_t removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        std::string_view target;
        const std::optional<pid_t> pid = LeftoverOf(entry->d_name, target);
        if (!pid || !owned(target) || Alive(*pid)) continue;
        struct stat info {};
        if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (::unlinkat(dir, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(listing);
    ::close(dir);
    return removed;
}

}  // namespace engine
