/*
 * Fetches a content file's text through the engine's size-limited reader and turns each way that
 * can fail into a ContentError that tells the person editing the file what to do next.
 */
#include "game/content/ContentFile.h"

#include "engine/platform/FileReader.h"

namespace VarnelGames {
namespace {

// Line and column 0 mark a failure of the file as a whole, so Format gives "knives.toml:0: file:
// ..." for it.
ContentError FileError(const std::string& file, std::string message) {
    return ContentError{file, 0, 0, "file", std::move(message)};
}

}  // namespace

std::variant<std::string, ContentError> ContentFile::Read(const std::filesystem::path& file,
                                                          const Kind& kind) {
    const std::string name = file.string();
    std::string text;
    std::string reason;
    switch (engine::FileReader::Read(file, engine::FileReader::kContentBytes, text, reason)) {
        case engine::FileReader::Status::Read:
            return text;
        case engine::FileReader::Status::Missing:
            return FileError(
                name, "not found; check the path (the game reads " + std::string(kind.usualPath) + ")");
        case engine::FileReader::Status::TooLarge:
            return FileError(name, "is far larger than any " + std::string(kind.name) + " file (" + reason +
                                       "); point to the " + std::string(kind.name) + " .toml file itself");
        // Leaves the switch so that the return below serves this status. With no default label, a
        // compiler can still warn when a new Status has no case.
        case engine::FileReader::Status::Unreadable:
            break;
    }
    return FileError(name, "is not a file the game can read (" + reason + "); point to the " +
                               std::string(kind.name) + " .toml file itself");
}

}  // namespace VarnelGames
