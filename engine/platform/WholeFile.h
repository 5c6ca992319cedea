#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The one way a file is written whole: whoever reads the name meets the old content or the new,
// never part of either, and after a crash or a power cut the name holds one of the two.
//
// Write's steps, in order:
//  1. A new temporary file beside the target (the same folder, so the rename below is atomic),
//     named for this process and this write (TemporaryFor: the process id and a serial counted
//     across the process, so no two writes of living processes or threads share one). It is made
//     with O_CREAT|O_EXCL|O_NOFOLLOW: a name something already holds (a link planted there, the
//     temporary of a run cut short whose process id came round again) is never opened, let alone
//     written through; the write passes on to the next serial.
//  2. The bytes are written and flushed to the device (fsync).
//  3. `beforeReplace`, when given, runs with the new content safe on the disk and the target not
//     yet touched (the preference store keeps its backup here); false stops the write.
//  4. The temporary is renamed over the target (rename(2), atomic).
//  5. The folder is flushed, so that the rename itself survives a power cut.
// It answers true only when all five were done. A failure in steps 1 to 4 leaves the target as it
// was and removes the temporary; a failure in step 5 leaves the new content in place, not yet
// known to be durable. `reason` says which call failed and why (strerror). The folder must exist;
// Write does not make it.
class WholeFile {
public:
    using BeforeReplace = std::function<bool(std::string& reason)>;

    static bool Write(const std::filesystem::path& target, std::string_view bytes, std::string& reason,
                      const BeforeReplace& beforeReplace = {});
    // The same with the bytes in `pieces`, one after the other.
    static bool Write(const std::filesystem::path& target, std::span<const std::string_view> pieces,
                      std::string& reason, const BeforeReplace& beforeReplace = {});

    // `<target>.part-<process id>-<serial>`: the name of this process's `serial`th temporary.
    static std::filesystem::path TemporaryFor(const std::filesystem::path& target, uint64_t serial);
    // The name the next Write of this process tries first (unless another thread's write takes
    // that serial first).
    static std::filesystem::path NextTemporaryFor(const std::filesystem::path& target);
    // True for a name TemporaryFor makes, of any process: what a Write cut short can leave.
    static bool IsTemporary(const std::filesystem::path& path);

    // Removes the temporaries of `target` that other processes left, regular files only: a write
    // cut short by a crash leaves one, and the next name is never the same. Only for the target's
    // one writer (one that holds the folder's lock): another process's write in flight would
    // lose its temporary and fail. Answers how many went.
    static size_t RemoveLeftovers(const std::filesystem::path& target);

    // Removes from `folder` the temporaries that writes of processes no longer alive left there:
    // regular files (not links, not folders) named exactly `<target>.part-<pid>-<serial>`, for
    // a `<target>` that `owned` accepts and a pid that is neither this process nor any living
    // one (another copy of the game still writing keeps its own). A write cut short by a kill
    // leaves one, and nothing else ever would remove it. Answers how many went.
    using OwnedName = std::function<bool(std::string_view target)>;
    static size_t RemoveDeadLeftovers(const std::filesystem::path& folder, const OwnedName& owned);
};

}  // namespace engine
