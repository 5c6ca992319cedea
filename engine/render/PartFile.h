#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

// A file written whole or not at all: the bytes go to a part file beside it, which is renamed
// into place once complete, so the name holds the old content or the new, never half of it.
namespace part_file {

// The part file for the `serial`th write of `writer`: a name of that writer's own, so that two
// games writing at once never share one.
inline std::filesystem::path For(const std::filesystem::path& file, const void* writer, uint64_t serial) {
    std::filesystem::path part = file;
    part += ".part-" + std::to_string(reinterpret_cast<uintptr_t>(writer)) + "-" + std::to_string(serial);
    return part;
}

// Puts a complete part file in its place; a part that was not written (`written` false) or
// cannot be renamed is removed. True when the file now holds the new content.
inline bool Place(const std::filesystem::path& part, const std::filesystem::path& file, bool written) {
    std::error_code ec;
    if (written) {
        std::filesystem::rename(part, file, ec);
        if (!ec) return true;
    }
    std::filesystem::remove(part, ec);
    return false;
}

}  // namespace part_file

}  // namespace engine
