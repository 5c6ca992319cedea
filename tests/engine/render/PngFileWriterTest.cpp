/*
 * Checks that PNG writes land whole or fail cleanly, both when done inside Write and when handed
 * to the background. Each test writes generated pictures into a temporary folder, follows the
 * returned tickets, then decodes the files and lists the folder to catch wrong pixels or leftover
 * part files. Where a test claims that a write has already landed, it uses Poll rather than Wait,
 * since waiting would hide a write that was still pending. The last test covers reading back
 * through Image::FromPng.
 */
#include "engine/render/PngFileWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/jobs/JobPool.h"
#include "engine/platform/PlatformTestFolder.h"
#include "engine/render/Image.h"

#include "support/BoundedChild.h"

using namespace engine;
namespace fs = std::filesystem;
using Status = PngFileWriter::Status;

namespace {

// A screen-sized picture whose every pixel differs from its neighbours, alpha included: a row
// or a channel out of place shows.
Image Noisy(int w, int h, uint8_t seed) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // The i * 31 term alone repeats every 256 bytes, so i >> 9 adds one more for each 512: byte 0
    // holds seed, byte 512 holds seed + 1. Pixels side by side differ by 4 * 31 = 124 in each
    // channel, give or take that step, and another seed shifts every byte, so two pictures of one
    // size cannot be taken for each other.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 31 + (i >> 9) + seed);
    return Image::FromRgba(w, h, std::move(rgba));
}

// What an RGB file of `image` decodes to: its colours, every alpha 255.
std::vector<uint8_t> WithoutAlpha(const Image& image) {
    std::vector<uint8_t> rgba(image.Rgba().begin(), image.Rgba().end());
    // Alpha is the fourth byte of each pixel: 3, 7, 11 and so on.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

std::vector<uint8_t> Decoded(const fs::path& file) {
    Image read = Image::FromPng(file);
    return {read.Rgba().begin(), read.Rgba().end()};
}

// Every name in the folder, part files included.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    // Directory iteration has no fixed order; sorting lets callers compare against a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Runs each mode three ways: without alpha, with alpha, and with a directory standing where the
// file should go. All three must end the same way whether the write is done at once or in the
// background.
TEST(PngFileWriter, AWriteLandsWholeAtItsNameOrFailsAndLeavesNoPartFile) {
    const Image picture = Noisy(64, 48, 1);
    struct Row {
        bool background;
        bool withAlpha;
        bool folderInTheWay;
    };
    for (const Row row : {Row{false, false, false}, Row{false, true, false}, Row{false, false, true},
                          Row{true, false, false}, Row{true, true, false}, Row{true, false, true}}) {
        SCOPED_TRACE(::testing::Message() << "background " << row.background << ", alpha " << row.withAlpha
                                          << ", folder in the way " << row.folderInTheWay);
        PlatformTestFolder folder;
        // Nothing creates "made" for the rows without an obstacle, so there the write has to make
        // the parent folder itself.
        const fs::path file = folder / "made" / "shot.png";
        // Makes a directory named shot.png, which a finished file cannot replace.
        if (row.folderInTheWay) fs::create_directories(file);
        PngFileWriter writer;
        writer.SetBackground(row.background);
        EXPECT_EQ(writer.Background(), row.background);
        PngFileWriter::Ticket ticket = writer.Write(file, picture, row.withAlpha);
        // Only the immediate mode can be checked here: a background write may be pending or
        // already done at this point, depending on timing.
        if (!row.background) {
            EXPECT_NE(ticket.Poll(), Status::Pending) << "done before Write returns";
        }
        const Status landed = ticket.Wait();
        EXPECT_EQ(ticket.Poll(), landed);
        if (row.folderInTheWay) {
            EXPECT_EQ(landed, Status::Failed);
            EXPECT_TRUE(fs::is_directory(file));
        } else {
            EXPECT_EQ(landed, Status::Written);
            std::vector<uint8_t> expected(picture.Rgba().begin(), picture.Rgba().end());
            if (!row.withAlpha) expected = WithoutAlpha(picture);
            // EXPECT_TRUE on the comparison keeps a mismatch from printing thousands of bytes.
            EXPECT_TRUE(Decoded(file) == expected);
        }
        // The same list fits both outcomes, since Names reports directories too: shot.png is the
        // written file or the untouched obstacle. A part file left beside it would add a name.
        EXPECT_EQ(Names(folder / "made"), (std::vector<std::string>{"shot.png"}));
    }
}

TEST(PngFileWriter, TheWriterGoesOnlyOnceEveryWriteHandedToItHasLanded) {
    PlatformTestFolder folder;
    constexpr int kWrites = 4;
    std::vector<Image> pictures;
    // The tickets are declared outside the block because they are polled after their writer is
    // gone.
    std::vector<PngFileWriter::Ticket> tickets;
    {
        auto writer = std::make_unique<PngFileWriter>();
        writer->SetBackground(true);
        // Screen-sized: each takes long enough to encode that the last ones still wait as the
        // writer goes.
        for (int i = 0; i < kWrites; ++i) {
            pictures.push_back(Noisy(720, 1280, static_cast<uint8_t>(i)));
            tickets.push_back(
                writer->Write(folder / ("shot" + std::to_string(i) + ".png"), pictures.back(), false));
        }
        // Destroying the writer must block until all four writes are done. The Poll calls below
        // would see Pending if it returned early.
        writer.reset();
    }
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(tickets[static_cast<size_t>(i)].Poll(), Status::Written) << i;
        EXPECT_TRUE(Decoded(folder / ("shot" + std::to_string(i) + ".png")) ==
                    WithoutAlpha(pictures[static_cast<size_t>(i)]))
            << i;
    }
    EXPECT_EQ(Names(folder.Path()).size(), static_cast<size_t>(kWrites)) << "no part file left";
}

TEST(PngFileWriter, SwitchingBackgroundWritesOffFirstWritesWhatWaitsAndLaterWritesAreDoneAtOnce) {
    PlatformTestFolder folder;
    PngFileWriter writer;
    writer.SetBackground(true);
    // The picture is a temporary that ends with this statement, so the queued write cannot rely on
    // the caller's Image staying alive.
    PngFileWriter::Ticket queued = writer.Write(folder / "a.png", Noisy(720, 1280, 3), false);
    writer.SetBackground(false);
    EXPECT_FALSE(writer.Background());
    // Poll does not wait, so this holds only if SetBackground(false) finished the queued write
    // before returning.
    EXPECT_EQ(queued.Poll(), Status::Written);
    EXPECT_EQ(writer.Write(folder / "b.png", Noisy(8, 8, 4), false).Poll(), Status::Written);
    // Nothing to write, and no write asked for, are failures, never written.
    EXPECT_EQ(writer.Write(folder / "c.png", Image{}, false).Poll(), Status::Failed);
    // A ticket that belongs to no write must answer at once, as no write would ever complete it.
    EXPECT_EQ(PngFileWriter::Ticket{}.Wait(), Status::Failed);
    // c.png is absent: the refused empty picture leaves neither a file nor a part file.
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"a.png", "b.png"}));
}

// A platform without threads: background writes are still asked for, and each lands before
// Write returns, in order.
TEST(PngFileWriter, OnAPoolWithoutThreadsABackgroundWriteLandsBeforeWriteReturns) {
    PlatformTestFolder folder;
    JobPool pool(JobPool::Mode::Inline);
    // The pool is declared before the writer, so it is destroyed after it and outlives the
    // writer's use of it.
    PngFileWriter writer(pool);
    writer.SetBackground(true);
    EXPECT_TRUE(writer.Background());
    for (uint8_t i = 0; i < 3; ++i) {
        const Image picture = Noisy(32, 24, i);
        const fs::path file = folder / ("shot" + std::to_string(i) + ".png");
        // int{i} makes the failure message show a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(writer.Write(file, picture, false).Poll(), Status::Written) << int{i};
        EXPECT_TRUE(Decoded(file) == WithoutAlpha(picture)) << int{i};
    }
    EXPECT_EQ(pool.Started(), 0u);
}

// A picture file is read as every outside file is: a pipe or a device in its place is refused at
// once with the reason, never waited on or read without end.
TEST(PngFileWriter, ReadingBackRefusesAPipeOrADeviceAtOnce) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& file);
        const char* says;
    };
    // The first row makes nothing, so a missing file is told apart from the refusals. Opening a
    // pipe that has no writer would normally block, and /dev/zero never reaches an end.
    const Case cases[] = {
        {"nothing", [](const auto&) {}, "no such file"},
        {"named pipe", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "named pipe"},
        {"link to /dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformTestFolder folder;
        const std::filesystem::path file = folder / "end.png";
        // A failed ASSERT_EQ inside `make` returns from that lambda alone, so the checks below
        // still run for the case.
        c.make(file);
        // The exit code tells the failures apart: 1 means a picture came back, 2 means the error
        // lacks the file's path or the expected reason, and 0 means it was refused with both.
        const std::string outcome = InBoundedChild(
            [&] {
                std::string error;
                if (!Image::FromPng(file, &error).Empty()) return 1;
                return error.find(file.string()) != std::string::npos &&
                               error.find(c.says) != std::string::npos
                           ? 0
                           : 2;
            },
            3, rlim_t{1} << 30);
        EXPECT_EQ(outcome, "exit 0");
    }
}
