#include "platform/WholeFile.h"

#include <unistd.h>

#include <atomic>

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

size_t WholeFile::RemoveLeftovers(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string ours = std::to_string(::getpid()) + "-";
    const std::string prefix = target.filename().string() + std::string(kPartMark);
    size_t removed = 0;
    std::error_code failure;
    for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure)) {
        const std::string name = it->path().filename().string();
        // Exactly `<target>.part-<pid>-<serial>`, of a process other than this one.
        if (name.rfind(prefix, 0) != 0 || !IsTemporary(name) ||
            name.find('.', prefix.size()) != std::string::npos ||
            name.compare(prefix.size(), ours.size(), ours) == 0)
            continue;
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

}  // namespace engine
