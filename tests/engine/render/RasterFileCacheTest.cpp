#include "render/RasterFileCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PlatformTestFolder.h"
#include "engine/render/HeadlessCanvas.h"

#include "support/BoundedChild.h"

using namespace engine;

namespace {

RasterFileCache::Pixels Pixels(int w, int h) {
    RasterFileCache::Pixels p{w, h,
                              std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
    for (size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<uint8_t>(i * 7 + 3);
    return p;
}

std::vector<char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Overwrite(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(RasterFileCache, AWrittenRasterReadsBackAsItWasOnlyForItsPictureAndSize) {
    PlatformTestFolder folder;
    RasterFileCache cache(folder / "rasters");
    const uint64_t picture = RasterFileCache::HashOf("<svg/>");
    ASSERT_TRUE(cache.Write(picture, 5, 3, Pixels(5, 3)));
    auto read = cache.Read(picture, 5, 3);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 5);
    EXPECT_EQ(read->height, 3);
    EXPECT_EQ(read->rgba, Pixels(5, 3).rgba);
    // A raster smaller than the size asked for (the picture's own shape kept) keeps its size.
    ASSERT_TRUE(cache.Write(picture, 8, 8, Pixels(8, 2)));
    read = cache.Read(picture, 8, 8);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 8);
    EXPECT_EQ(read->height, 2);
    EXPECT_FALSE(cache.Read(picture, 3, 5));
    EXPECT_FALSE(cache.Read(RasterFileCache::HashOf("<svg />"), 5, 3));
    // No part file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder / "rasters")) ++files;
    EXPECT_EQ(files, 2);
}

TEST(RasterFileCache, ADamagedOrShortFileReadsAsMissing) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<char>&);
    };
    const Case cases[] = {
        {"one byte short", [](std::vector<char>& b) { b.pop_back(); }},
        {"one byte more", [](std::vector<char>& b) { b.push_back(0); }},
        {"empty", [](std::vector<char>& b) { b.clear(); }},
        {"a pixel changed", [](std::vector<char>& b) { b[40] = static_cast<char>(b[40] ^ 1); }},
        {"the checksum changed", [](std::vector<char>& b) { b.back() = static_cast<char>(b.back() ^ 0x80); }},
        {"another magic", [](std::vector<char>& b) { b[0] = 'X'; }},
        {"another width in the header", [](std::vector<char>& b) { b[12] = 4; }},
        {"another picture in the header", [](std::vector<char>& b) { b[20] = static_cast<char>(b[20] ^ 1); }},
        {"a raster wider than the file holds", [](std::vector<char>& b) { b[28] = 7; }},
        {"a raster too large to be one", [](std::vector<char>& b) { b[31] = 0x7f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformTestFolder folder;
        RasterFileCache cache(folder.Path());
        const uint64_t picture = RasterFileCache::HashOf("knife");
        ASSERT_TRUE(cache.Write(picture, 6, 4, Pixels(6, 4)));
        const auto file = cache.FileFor(picture, 6, 4);
        std::vector<char> bytes = Bytes(file);
        c.damage(bytes);
        Overwrite(file, bytes);
        EXPECT_FALSE(cache.Read(picture, 6, 4));
        // Written again, it reads whole.
        ASSERT_TRUE(cache.Write(picture, 6, 4, Pixels(6, 4)));
        EXPECT_TRUE(cache.Read(picture, 6, 4));
    }
}

TEST(RasterFileCache, SizesNoRasterCanHaveAreNeitherWrittenNorRead) {
    PlatformTestFolder folder;
    RasterFileCache cache(folder.Path());
    EXPECT_FALSE(cache.Write(1, 0, 4, Pixels(1, 1)));
    RasterFileCache::Pixels short_ = Pixels(2, 2);
    short_.rgba.pop_back();  // too few bytes for its size
    EXPECT_FALSE(cache.Write(1, 2, 2, short_));
    EXPECT_FALSE(
        cache.Write(1, RasterFileCache::kLargestSide + 1, 1, Pixels(RasterFileCache::kLargestSide + 1, 1)));
    EXPECT_FALSE(cache.Read(1, -1, 4));
    EXPECT_FALSE(cache.Read(1, RasterFileCache::kLargestSide + 1, 1));
}

TEST(RasterFileCache, PruningLetsTheOldestGoUntilTheFolderFits) {
    PlatformTestFolder folder;
    RasterFileCache cache(folder.Path());
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(cache.Write(static_cast<uint64_t>(i), 10, 10, Pixels(10, 10)));
        std::filesystem::last_write_time(
            cache.FileFor(static_cast<uint64_t>(i), 10, 10),
            std::filesystem::file_time_type::clock::now() + std::chrono::seconds(i));
    }
    const auto one = std::filesystem::file_size(cache.FileFor(1, 10, 10));
    cache.Prune(2 * one);
    EXPECT_FALSE(cache.Read(1, 10, 10));
    EXPECT_TRUE(cache.Read(2, 10, 10));
    EXPECT_TRUE(cache.Read(3, 10, 10));
}

TEST(RasterFileCache, ARendererWithARasterFolderDrawsTheSamePixelsFromItAndMendsADamagedFile) {
    std::vector<uint8_t> drawn;
    PlatformTestFolder rasters;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        HeadlessCanvas canvas;
        canvas.WriteSvg(
            "halves",
            "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
            "<circle cx='5' cy='5' r='4' fill='#ff8000'/><rect width='3' height='10' fill='#0000ff'/>"
            "</svg>");
        canvas.renderer->SetRasterFolder(rasters.Path());
        canvas.AddSprite("picture", "halves", {0.5f, -1.0f}, {1.5f, 1.0f});
        canvas.Draw();
        if (run == 0) {
            EXPECT_EQ(canvas.renderer->RasterFileReads(), 0u);
            drawn = canvas.pixels;
        } else {
            EXPECT_EQ(canvas.renderer->RasterFileReads(), run == 1 ? 1u : 0u);
            EXPECT_EQ(canvas.pixels, drawn);
        }
        if (run == 1) {
            // Cut short before the third start: it is rasterised again and written whole.
            for (const auto& e : std::filesystem::directory_iterator(rasters.Path())) {
                std::vector<char> bytes = Bytes(e.path());
                bytes.resize(bytes.size() / 2);
                Overwrite(e.path(), bytes);
            }
        }
    }
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(rasters.Path())) {
        ++files;
        EXPECT_GT(std::filesystem::file_size(e.path()), 128u * 128u * 4u);
    }
    EXPECT_EQ(files, 1);
}

// Whatever stands under a raster's name that is not a raster file of the cache's own reads as
// missing at once, and says so in one line: nothing waits for a writer to a pipe or reads a
// device, and no link is followed out of the cache.
TEST(RasterFileCache, APipeADeviceOrALinkUnderARastersNameReadsAsMissingAtOnce) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& file, const std::filesystem::path& elsewhere);
        const char* said;
    };
    const Case cases[] = {
        {"named pipe", [](const auto& file, const auto&) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         "named pipe"},
        {"link to /dev/zero",
         [](const auto& file, const auto&) { std::filesystem::create_symlink("/dev/zero", file); }, "link"},
        {"link to a good raster elsewhere",
         [](const auto& file, const auto& elsewhere) { std::filesystem::create_symlink(elsewhere, file); },
         "link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformTestFolder folder;
        const uint64_t picture = RasterFileCache::HashOf("knife");
        RasterFileCache other(folder / "other");
        ASSERT_TRUE(other.Write(picture, 6, 4, Pixels(6, 4)));
        RasterFileCache cache(folder / "rasters");
        std::filesystem::create_directories(cache.Folder());
        c.make(cache.FileFor(picture, 6, 4), other.FileFor(picture, 6, 4));
        const std::filesystem::path said = folder / "said.txt";
        const std::string outcome = InBoundedChild(
            [&] {
                if (!std::freopen(said.c_str(), "w", stderr)) return 2;
                return cache.Read(picture, 6, 4) ? 1 : 0;
            },
            3, rlim_t{1} << 30);
        EXPECT_EQ(outcome, "exit 0");
        const std::vector<char> written = Bytes(said);
        const std::string line(written.begin(), written.end());
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_NE(line.find(cache.FileFor(picture, 6, 4).string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.said), std::string::npos) << line;
    }
}
