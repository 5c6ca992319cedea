#include "game/mobile/PictureCopy.h"

#include <unistd.h>

#include <system_error>

#include "engine/platform/DurableFile.h"
#include "engine/platform/FileReader.h"

namespace VarnelGames {

namespace fs = std::filesystem;

namespace {
// A picture of the screen is a few megabytes at most; a file far larger is not ours.
constexpr size_t kMostPictureBytes = 256u * 1024u * 1024u;
}  // namespace

std::optional<fs::path> PictureCopy::Keep(const fs::path& picture, const fs::path& folder,
                                          const std::string& stem, std::string& reason) {
    std::string bytes;
    switch (engine::FileReader::Read(picture, kMostPictureBytes, bytes, reason)) {
        case engine::FileReader::Status::Read:
            break;
        case engine::FileReader::Status::Missing:
            reason = "no picture at " + picture.string();
            return std::nullopt;
        case engine::FileReader::Status::TooLarge:
            reason = picture.string() + " is too large to be a picture of the screen (" + reason + ")";
            return std::nullopt;
        case engine::FileReader::Status::Unreadable:
            reason = "cannot read the picture " + picture.string() + " (" + reason + ")";
            return std::nullopt;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        reason = "cannot make " + folder.string() + ": " + error.message();
        return std::nullopt;
    }
    // Hidden, so that a file browser open on the folder never offers a picture still on its way.
    fs::path temporary;
    bool written = false;
    for (int n = 0; n < 1000 && !written; ++n) {
        temporary =
            folder / ("." + stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp");
        bool taken = false;
        written = engine::DurableFile::WriteNewSynced(temporary, bytes, taken, reason);
        if (!written && !taken) return std::nullopt;
    }
    if (!written) return std::nullopt;
    std::optional<fs::path> kept =
        engine::DurableFile::MoveToFreeName(temporary, folder, stem, ".png", reason);
    if (!kept) {
        fs::remove(temporary, error);
        return std::nullopt;
    }
    // The picture is there; a folder that cannot be flushed only makes it less certain to stay.
    std::string ignored;
    engine::DurableFile::SyncFolder(folder, ignored);
    return kept;
}

}  // namespace VarnelGames
