// Every file the engine writes whole goes through WholeFile: a link planted at the name its next
// temporary takes is passed over, the file lands whole where its reader finds it, and nothing
// but the file is added to the folder.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Folders.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Image.h"
#include "engine/render/PngFileWriter.h"
#include "engine/window/WindowPlacementFile.h"

#include "PlatformTestFolder.h"
#include "platform/WholeFile.h"
#include "render/RasterFileCache.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with the expected text
// fails instead of throwing.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Links are listed under their own names and not followed, and the set makes the folder's listing
// order irrelevant.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

struct Client {
    const char* name;
    std::string file;  // in the folder
    // Writes the file through the client and answers whether its reader finds what was written.
    std::function<bool(const fs::path& file)> writeAndReadBack;
};

// 6 x 4 pixels of four bytes make 96 bytes, and no two of them are equal: byte 0 is 1, byte 1 is
// 14, byte 20 is 261 cut to 5. A shifted or shortened read therefore differs from what was
// written. Each call gives the same bytes, so one call can serve as the content and another as the
// expectation.
RasterFileCache::Pixels Raster() {
    RasterFileCache::Pixels p;
    p.width = 6;
    p.height = 4;
    p.bytes = PixelBytes(6 * 4 * 4);
    for (size_t i = 0; i < p.bytes.size(); ++i) p.bytes.data()[i] = static_cast<uint8_t>(i * 13 + 1);
    return p;
}

}  // namespace

namespace {

std::vector<Client> Clients() {
    // Captured by value below, because the lambdas run after this function has returned.
    const uint64_t picture = RasterFileCache::HashOf("<svg/>");
    return {
        {"preference store", "prefs.txt",
         [](const fs::path& file) {
             PreferenceStore store(file);
             store.SetInt("coins", 31);
             if (!store.Save()) return false;
             // A second store has only the file to go by; the first would answer 31 from memory.
             PreferenceStore disk(file);
             return disk.Load() == PreferenceStore::Source::File && disk.GetInt("coins") == 31;
         }},
        {"window placement", "window.txt",
         [](const fs::path& file) {
             const WindowPlacement placement{{3, 4, 500, 900}, false};
             std::string reason;
             return WindowPlacementFile::Save(file, placement, reason) &&
                    WindowPlacementFile::Load(file) == placement;
         }},
        {"raster cache", RasterFileCache(".").FileFor(picture, 6, 4).filename().string(),
         [picture](const fs::path& file) {
             // The cache picks the file name itself from hash and size, so it gets only the
             // folder. The row's name comes from FileFor with the same three values; change one
             // and the link is planted beside a name the cache never uses.
             RasterFileCache cache(file.parent_path());
             if (!cache.Write(picture, 6, 4, Raster())) return false;
             const auto read = cache.Read(picture, 6, 4, 0);
             return read && read->bytes == Raster().bytes;
         }},
        {"picture", "shot.png",
         [](const fs::path& file) {
             const Image image = Image::FromRgba(2, 2, std::vector<uint8_t>(16, 200));
             PngFileWriter writer;
             // The picture is read back only once Wait has answered, since before that the file
             // may not be there yet.
             if (writer.Write(file, image, true).Wait() != PngFileWriter::Status::Written) return false;
             const Image read = Image::FromPng(file);
             return std::vector<uint8_t>(read.Rgba().begin(), read.Rgba().end()) ==
                    std::vector<uint8_t>(image.Rgba().begin(), image.Rgba().end());
         }},
        {"bytes", "blob.bin",
         [](const fs::path& file) {
             return Folders::WriteAllBytes(file, {1, 2, 3}) &&
                    Folders::ReadAllBytes(file, 1024) == std::vector<uint8_t>{1, 2, 3};
         }},
    };
}

}  // namespace

TEST(WholeFileClients, EachLandsItsFileWholeAndNeverWritesThroughALink) {
    for (const Client& client : Clients()) {
        SCOPED_TRACE(client.name);
        const PlatformTestFolder folder;
        const fs::path file = folder / client.file;
        { std::ofstream(folder / "victim") << "theirs"; }
        // Asked right before the client runs: another write of this process in between would take
        // this name and leave the link where nobody comes by.
        const fs::path planted = WholeFile::NextTemporaryFor(file);
        fs::create_symlink(folder / "victim", planted);
        std::set<std::string> expected = Names(folder.Path());
        EXPECT_TRUE(client.writeAndReadBack(file));
        // Reading back is not enough: a temporary written through the link and then renamed would
        // put the link at the file's name, and the reader would find the right bytes in the
        // victim.
        EXPECT_EQ(ReadText(folder / "victim"), "theirs");
        EXPECT_TRUE(fs::is_symlink(planted));
        expected.insert(client.file);
        EXPECT_EQ(Names(folder.Path()), expected);
    }
}

// A link planted at the file's own name is replaced by the file, never written through.
TEST(WholeFileClients, ALinkAtTheFilesOwnNameIsReplacedNotWrittenThrough) {
    for (const Client& client : Clients()) {
        SCOPED_TRACE(client.name);
        const PlatformTestFolder folder;
        const fs::path file = folder / client.file;
        { std::ofstream(folder / "victim") << "theirs"; }
        fs::create_symlink(folder / "victim", file);
        EXPECT_TRUE(client.writeAndReadBack(file));
        EXPECT_EQ(ReadText(folder / "victim"), "theirs");
        // is_regular_file follows links and would also accept a link to the victim, so the link is
        // ruled out first.
        EXPECT_FALSE(fs::is_symlink(file));
        EXPECT_TRUE(fs::is_regular_file(file));
    }
}
