#include "render/RasterFileCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/jobs/JobPool.h"
#include "engine/platform/PlatformTestFolder.h"
#include "engine/render/HeadlessCanvas.h"

#include "support/BoundedChild.h"

using namespace engine;

namespace {

// The layout a test's rasters are kept in: a number the cache only keeps and compares.
constexpr uint32_t kLayout = 0x16362004;

RasterFileCache::Pixels Pixels(int w, int h, uint32_t layout = kLayout, bool opaque = false) {
    RasterFileCache::Pixels p;
    p.width = w;
    p.height = h;
    p.layout = layout;
    p.opaque = opaque;
    p.bytes = PixelBytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < p.bytes.size(); ++i) p.bytes.data()[i] = static_cast<uint8_t>(i * 7 + 3);
    return p;
}

std::vector<char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators take the raw bytes; formatted extraction would skip those that look
    // like white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Overwrite(const std::filesystem::path& file, const std::vector<char>& bytes) {
    // Truncating matters when the new content is shorter, since the old tail would otherwise stay
    // in the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A picture of two colours and a soft edge, drawn once with its rasters kept in `folder`.
void DrawHalves(HeadlessCanvas& canvas, const std::filesystem::path& folder) {
    canvas.WriteSvg("halves",
                    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                    "<circle cx='5' cy='5' r='4' fill='#ff8000'/><rect width='3' height='10' fill='#0000ff'/>"
                    "</svg>");
    canvas.renderer->SetRasterFolder(folder);
    canvas.AddSprite("picture", "halves", {0.5f, -1.0f}, {1.5f, 1.0f});
    canvas.Draw();
}

}  // namespace

TEST(RasterFileCache, AWrittenRasterReadsBackAsItWasOnlyForItsPictureAndSize) {
    PlatformTestFolder folder;
    RasterFileCache cache(folder / "rasters");
    const uint64_t picture = RasterFileCache::HashOf("<svg/>");
    ASSERT_TRUE(cache.Write(picture, 5, 3, Pixels(5, 3)));
    auto read = cache.Read(picture, 5, 3, kLayout);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 5);
    EXPECT_EQ(read->height, 3);
    EXPECT_EQ(read->bytes, Pixels(5, 3).bytes);
    // A raster smaller than the size asked for (the picture's own shape kept) keeps its size.
    ASSERT_TRUE(cache.Write(picture, 8, 8, Pixels(8, 2)));
    read = cache.Read(picture, 8, 8, kLayout);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 8);
    EXPECT_EQ(read->height, 2);
    EXPECT_FALSE(cache.Read(picture, 3, 5, kLayout));
    EXPECT_FALSE(cache.Read(RasterFileCache::HashOf("<svg />"), 5, 3, kLayout));
    // Kept in its layout, with its opaque note: read for another layout it is not there.
    EXPECT_FALSE(cache.Read(picture, 5, 3, kLayout + 1));
    for (const bool opaque : {false, true}) {
        ASSERT_TRUE(cache.Write(picture, 5, 3, Pixels(5, 3, kLayout + 1, opaque)));
        read = cache.Read(picture, 5, 3, kLayout + 1);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->layout, kLayout + 1);
        EXPECT_EQ(read->opaque, opaque);
        EXPECT_EQ(read->bytes, Pixels(5, 3).bytes);
        EXPECT_FALSE(cache.Read(picture, 5, 3, kLayout));
    }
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
        {"a pixel changed", [](std::vector<char>& b) { b[50] = static_cast<char>(b[50] ^ 1); }},
        // The checksum's four lanes take the pixels' words in turn: one in each of the others.
        {"a pixel of the second word changed",
         [](std::vector<char>& b) { b[53] = static_cast<char>(b[53] ^ 4); }},
        {"a pixel of the third word changed",
         [](std::vector<char>& b) { b[63] = static_cast<char>(b[63] ^ 0x80); }},
        {"a pixel of the fourth word changed",
         [](std::vector<char>& b) { b[68] = static_cast<char>(b[68] ^ 1); }},
        {"two words swapped",
         [](std::vector<char>& b) { std::swap_ranges(b.begin() + 44, b.begin() + 52, b.begin() + 76); }},
        {"the opaque note changed", [](std::vector<char>& b) { b[40] = static_cast<char>(b[40] ^ 1); }},
        {"a note no writer makes", [](std::vector<char>& b) { b[41] = 1; }},
        {"another layout in the header", [](std::vector<char>& b) { b[36] = static_cast<char>(b[36] ^ 1); }},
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
        EXPECT_FALSE(cache.Read(picture, 6, 4, kLayout));
        // Written again, it reads whole.
        ASSERT_TRUE(cache.Write(picture, 6, 4, Pixels(6, 4)));
        EXPECT_TRUE(cache.Read(picture, 6, 4, kLayout));
    }
}

TEST(RasterFileCache, SizesNoRasterCanHaveAreNeitherWrittenNorRead) {
    PlatformTestFolder folder;
    RasterFileCache cache(folder.Path());
    EXPECT_FALSE(cache.Write(1, 0, 4, Pixels(1, 1)));
    const RasterFileCache::Pixels two = Pixels(2, 2);
    // Too few bytes for its size, and too many.
    EXPECT_FALSE(cache.Write(1, 2, 2, two, two.bytes.Span().first(15)));
    EXPECT_FALSE(cache.Write(1, 2, 1, Pixels(2, 1), two.bytes.Span()));
    EXPECT_FALSE(
        cache.Write(1, RasterFileCache::kLargestSide + 1, 1, Pixels(RasterFileCache::kLargestSide + 1, 1)));
    EXPECT_FALSE(cache.Read(1, -1, 4, kLayout));
    EXPECT_FALSE(cache.Read(1, RasterFileCache::kLargestSide + 1, 1, kLayout));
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
    EXPECT_FALSE(cache.Read(1, 10, 10, kLayout));
    EXPECT_TRUE(cache.Read(2, 10, 10, kLayout));
    EXPECT_TRUE(cache.Read(3, 10, 10, kLayout));
}

TEST(RasterFileCache, ARendererWithARasterFolderDrawsTheSamePixelsFromItAndMendsADamagedFile) {
    std::vector<uint8_t> drawn;
    PlatformTestFolder rasters;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        HeadlessCanvas canvas;
        DrawHalves(canvas, rasters.Path());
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

namespace {

std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

}  // namespace

// A raster kept in another layout than the renderer's (a start that drew with another renderer)
// is not uploaded as if it were in its own: the picture is rasterised again, drawn the same, and
// its file written anew in the renderer's layout, which the next start reads.
TEST(RasterFileCache, ARasterKeptInAnotherLayoutIsRasterisedAgainAndWrittenInTheRenderers) {
    PlatformTestFolder rasters;
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
        "<circle cx='5' cy='5' r='4' fill='#ff8000'/></svg>";
    std::vector<uint8_t> drawn;
    std::filesystem::path file;
    constexpr uint32_t kOther = 1;  // no renderer's format
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        HeadlessCanvas canvas;
        canvas.WriteSvg("dot", svg);
        canvas.renderer->SetRasterFolder(rasters.Path());
        canvas.AddSprite("dot", "dot", {0.5f, -1.0f}, {1.5f, 1.0f});
        canvas.Draw();
        canvas.renderer->Present();
        JobPool::Shared().Drain();
        EXPECT_EQ(canvas.renderer->RasterFileReads(), run == 2 ? 1u : 0u);
        if (run == 0) {
            drawn = canvas.pixels;
            ASSERT_EQ(Names(rasters.Path()).size(), 1u);
            file = rasters.Path() / *Names(rasters.Path()).begin();
            // The same picture and size, kept in another layout, its pixels all zero.
            unsigned long long hash = 0;
            int w = 0;
            int h = 0;
            ASSERT_EQ(std::sscanf(file.filename().c_str(), "%16llx-%dx%d.raster", &hash, &w, &h), 3);
            RasterFileCache cache(rasters.Path());
            auto kept = cache.Read(hash, w, h, kOther);
            EXPECT_FALSE(kept);
            // The raster's own size, which may be smaller than the size asked for, from its header.
            const std::vector<char> bytes = Bytes(file);
            ASSERT_GT(bytes.size(), 40u);
            const auto side = [&](size_t at) {
                int v = 0;
                for (int i = 3; i >= 0; --i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
                return v;
            };
            RasterFileCache::Shape other{side(28), side(32), kOther, false};
            const std::vector<uint8_t> zeros(static_cast<size_t>(other.width) * other.height * 4, 0);
            ASSERT_TRUE(cache.Write(hash, w, h, other, zeros));
            ASSERT_TRUE(cache.Read(hash, w, h, kOther));
        } else {
            EXPECT_EQ(canvas.pixels, drawn);
        }
    }
}

// A picture rasterised for the raster folder is written once the frame that needed it is shown,
// on the job pool, so that the frame does not wait for the disk; one never shown is written when
// the renderer goes. Either way the next start reads it.
TEST(RasterFileCache, ARasterisedPictureIsWrittenOnceItsFrameIsShownOrWhenTheRendererGoes) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        PlatformTestFolder rasters;
        const std::string svg =
            "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='6' height='8' "
            "fill='#08f'/></svg>";
        {
            HeadlessCanvas canvas;
            canvas.WriteSvg("box", svg);
            canvas.renderer->SetRasterFolder(rasters.Path());
            canvas.AddSprite("box", "box", {0.0f, 0.0f}, {1.0f, 1.0f});
            canvas.Draw();
            EXPECT_EQ(canvas.renderer->Rasterisations(), 1u);
            // Drawn, not written yet: the frame has not been shown.
            EXPECT_TRUE(Names(rasters.Path()).empty());
            if (shown) {
                canvas.renderer->Present();
                JobPool::Shared().Drain();
                EXPECT_EQ(Names(rasters.Path()).size(), 1u);
            }
        }
        EXPECT_EQ(Names(rasters.Path()).size(), 1u);
        HeadlessCanvas next;
        next.WriteSvg("box", svg);
        next.renderer->SetRasterFolder(rasters.Path());
        next.AddSprite("box", "box", {0.0f, 0.0f}, {1.0f, 1.0f});
        next.Draw();
        EXPECT_EQ(next.renderer->RasterFileReads(), 1u);
        EXPECT_EQ(next.renderer->Rasterisations(), 1u);  // the texture made, from the file
    }
}

TEST(RasterFileCache, PruningRemovesOnlyRegularFilesOfTheCachesOwnName) {
    PlatformTestFolder folder;
    const std::filesystem::path rasters = folder / "rasters";
    RasterFileCache cache(rasters);
    ASSERT_TRUE(cache.Write(1, 10, 10, Pixels(10, 10)));
    const std::string kept = cache.FileFor(1, 10, 10).filename().string();
    EXPECT_TRUE(RasterFileCache::IsRasterName(kept));
    // Everything here is larger than the limit the prune is given, and none of it is the cache's.
    const std::string big(1 << 20, 'x');
    const std::string strangers[] = {
        "notes.bin",  // an unrelated file, as large as it likes
        kept + ".bak",
        "00000000000000ab-10x10.raster.txt",
        "00000000000000AB-10x10.raster",  // upper-case digits: not a name FileFor makes
        "00000000000000ab-0x10.raster",
        "00000000000000ab-10x99999.raster",
        "0000000000000ab-10x10.raster",  // fifteen digits
        "00000000000000ab-10x10-1.raster",
        "00000000000000ab-10x10.raster.part-1-1",
    };
    for (const std::string& name : strangers) {
        EXPECT_FALSE(RasterFileCache::IsRasterName(name)) << name;
        std::ofstream(rasters / name, std::ios::binary) << big;
    }
    // A link and a folder of the raster's own form are not regular files of the cache either.
    std::ofstream(folder / "elsewhere", std::ios::binary) << big;
    std::filesystem::create_symlink(folder / "elsewhere", rasters / "00000000000000cd-10x10.raster");
    std::filesystem::create_directory(rasters / "00000000000000ef-10x10.raster");
    std::set<std::string> expected = Names(rasters);
    expected.erase(kept);

    cache.Prune(0);
    EXPECT_EQ(Names(rasters), expected);
    EXPECT_EQ(std::filesystem::file_size(rasters / "notes.bin"), big.size());
    EXPECT_EQ(std::filesystem::file_size(folder / "elsewhere"), big.size());
}

TEST(RasterFileCache, AFolderThatIsALinkOrIsReachedThroughOneIsNeitherWrittenNorPruned) {
    struct Case {
        const char* name;
        std::filesystem::path linked;  // below the root, made a link to the victim's folder
        std::filesystem::path rasters;
    };
    const Case cases[] = {
        {"the raster folder", "cache/rasters", "cache/rasters"},
        {"its parent", "cache", "cache/rasters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformTestFolder root;
        const std::filesystem::path victim = root / "victim";
        std::filesystem::create_directories(victim / "rasters");
        std::filesystem::create_directories((root.Path() / c.linked).parent_path());
        std::filesystem::create_directory_symlink(c.linked == "cache" ? victim : victim / "rasters",
                                                  root.Path() / c.linked);
        // The victim's own file carries a name of the cache's form: a prune through the link
        // would take it.
        const RasterFileCache cache(root.Path() / c.rasters, root.Path());
        const std::filesystem::path theirs = victim / "rasters" / cache.FileFor(7, 3, 3).filename();
        std::ofstream(theirs, std::ios::binary) << std::string(1 << 20, 'v');
        std::string reason;
        EXPECT_FALSE(cache.Usable(reason));
        EXPECT_NE(reason.find((root.Path() / c.linked).string()), std::string::npos) << reason;
        EXPECT_FALSE(cache.Write(1, 10, 10, Pixels(10, 10)));
        cache.Prune(0);
        EXPECT_EQ(Names(victim / "rasters"), std::set<std::string>{theirs.filename().string()});

        HeadlessCanvas canvas;
        EXPECT_FALSE(canvas.renderer->SetRasterFolder(root.Path() / c.rasters, root.Path(), reason));
        canvas.WriteSvg("dot",
                        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><rect width='4' "
                        "height='4' fill='#f00'/></svg>");
        canvas.AddSprite("dot", "dot", {0.0f, 0.0f}, {1.0f, 1.0f});
        canvas.Draw();
        EXPECT_EQ(Names(victim / "rasters"), std::set<std::string>{theirs.filename().string()});
    }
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
                return cache.Read(picture, 6, 4, kLayout) ? 1 : 0;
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

namespace {

// The checksum a file of version 3 carried: one chain of FNV-1a's steps over mixed words, over
// the header and the pixels, their length folded in.
uint64_t VersionThreeChecksum(const std::vector<char>& file) {
    constexpr size_t kHeader = 44;
    const auto mix = [](uint64_t h, const uint8_t* data, size_t size) {
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t w = 0;
            for (size_t b = 0; b < 8; ++b) w |= uint64_t{data[i + b]} << (8 * b);
            w ^= w >> 29;
            w *= 0xbf58476d1ce4e5b9ull;
            h = (h ^ w) * 1099511628211ull;
        }
        for (; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
        return h;
    };
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    const size_t pixels = file.size() - kHeader - 8;
    const uint64_t h = mix(mix(1469598103934665603ull ^ pixels, bytes, kHeader), bytes + kHeader, pixels);
    return h ^ (h >> 32);
}

}  // namespace

// A raster kept by an earlier version of the cache is not read: the picture is rasterised again,
// drawn the same, and its file replaced under the same name, so that the folder keeps one file
// for it, which the next start reads.
TEST(RasterFileCache, AFileOfAnEarlierVersionIsReplacedNotKeptBesideTheNewOne) {
    PlatformTestFolder rasters;
    // One start: what it drew, and how many of its pictures it read from the folder.
    const auto start = [&](std::vector<uint8_t>& drawn) {
        HeadlessCanvas canvas;
        DrawHalves(canvas, rasters.Path());
        drawn = canvas.pixels;
        return canvas.renderer->RasterFileReads();
    };
    std::vector<uint8_t> first;
    start(first);
    const std::set<std::string> names = Names(rasters.Path());
    ASSERT_EQ(names.size(), 1u);
    const std::filesystem::path file = rasters.Path() / *names.begin();
    // The same raster as version 3 wrote it: its version, and its checksum.
    std::vector<char> old = Bytes(file);
    ASSERT_GT(old.size(), 52u);
    old[8] = 3;
    old[9] = old[10] = old[11] = 0;
    const uint64_t sum = VersionThreeChecksum(old);
    for (size_t b = 0; b < 8; ++b) old[old.size() - 8 + b] = static_cast<char>(sum >> (8 * b));
    Overwrite(file, old);

    std::vector<uint8_t> again;
    EXPECT_EQ(start(again), 0u);
    EXPECT_EQ(again, first);
    EXPECT_EQ(Names(rasters.Path()), names);
    EXPECT_NE(Bytes(file)[8], 3);
    std::vector<uint8_t> third;
    EXPECT_EQ(start(third), 1u);
    EXPECT_EQ(third, first);
}
