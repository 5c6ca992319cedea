#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The POSIX steps that make a save survive a crash or a power cut, with a reason in words for
// every failure (strerror of the call that failed). Files are read through FileReader.
class DurableFile {
public:
    // Creates `path`, which must not exist yet (O_EXCL) and is never followed if a link
    // (O_NOFOLLOW), writes `bytes` and flushes them. `taken` tells a name already in use from
    // other failures; a file this call made and could not finish is removed again.
    static bool WriteNewSynced(const std::filesystem::path& path, std::string_view bytes, bool& taken,
                               std::string& reason);
    // The same with the bytes in `pieces`, written one after the other: a header, a body and a
    // trailer need not be joined in memory first.
    static bool WriteNewSynced(const std::filesystem::path& path, std::span<const std::string_view> pieces,
                               bool& taken, std::string& reason);

    // Renames `from` to `folder`/`stem``extension`, else to `stem`-2`extension`, -3 and so on:
    // the first name nothing has yet. Never replaces anything. Answers the name taken.
    static std::optional<std::filesystem::path> MoveToFreeName(const std::filesystem::path& from,
                                                               const std::filesystem::path& folder,
                                                               std::string_view stem,
                                                               std::string_view extension,
                                                               std::string& reason);

    // rename(2): atomically replaces `to` by `from`.
    static bool Replace(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string& reason);

    // link(2): gives the file at `existing` the second name `to`, without copying a byte;
    // fails when `to` is taken or the file system has no hard links.
    static bool Link(const std::filesystem::path& existing, const std::filesystem::path& to,
                     std::string& reason);

    // Renames `path` to `<path><suffix>N` with the first N >= 1 at which nothing exists yet;
    // never replaces anything. Answers the new name.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                                          std::string_view suffix, std::string& reason);

    // Flushes a folder's entries (the renames done in it) to the device.
    static bool SyncFolder(const std::filesystem::path& folder, std::string& reason);
};

}  // namespace engine
