/*
 * Reads a whole content file into memory, or explains in a ContentError why it could not. The path
 * is checked first, so that a missing file and a folder each get their own advice.
 */
#include "game/content/ContentFile.h"

#include <fstream>
#include <system_error>

namespace VarnelGames {
namespace {

ContentError FileError(const std::string& file, std::string message) {
    return ContentError{file, 0, 0, "file", std::move(message)};
}

}  // namespace

std::variant<std::string, ContentError> ContentFile::Read(const std::filesystem::path& file,
                                                          const Kind& kind) {
    const std::string name = file.string();
    // With an error code these checks do not throw; a failed lookup counts as not found.
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        return FileError(name,
                         "not found; check the path (the game reads " + std::string(kind.usualPath) + ")");
    }
    if (!std::filesystem::is_regular_file(file, ignored)) {
        return FileError(name,
                         "is not a file; point to the " + std::string(kind.name) + " .toml file itself");
    }
    std::ifstream in(file, std::ios::binary);
    std::string text;
    char buffer[4096];
    // The last read usually comes up short and fails, yet its bytes count: 5000 bytes arrive as
    // 4096 and 904.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (!in.is_open() || in.bad()) {
        return FileError(name, "cannot be read; check that the game may read it");
    }
    return text;
}

}  // namespace VarnelGames
