/*
 * Reads sizes out of SVG text, builds sprites from a temporary art folder, and tries files that
 * must be read or refused. The size and sprite tests run in this process, while each file read
 * runs in a child, so a read that hangs fails its case and not the run. The art folder is static
 * state, so the test that moves it puts it back. Text that was read goes on to the size reader,
 * which must find a size in it.
 */
#include "engine/render/Sprite.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PlatformTestFolder.h"

#include "render/SvgInfo.h"
#include "support/BoundedChild.h"

using namespace engine;

TEST(SvgInfo, NaturalSizeIsReadAsTheRasteriserReadsIt) {
    // root is the text put before the shared ending; an empty size means that none may be found.
    struct Case {
        const char* root;
        std::optional<Vector2> size;
    };
    const std::vector<Case> cases = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 540">)", Vector2{120, 540}},
        {R"(<svg viewBox='-50 -50 100 100' xmlns='http://www.w3.org/2000/svg'>)", Vector2{100, 100}},
        {R"(<svg width="64" height="32" viewBox="0 0 10 10">)", Vector2{64, 32}},
        {R"(<svg width="64px" height="1in">)", Vector2{64, 96}},
        {R"(<svg width="72pt" viewBox="0,0,9,16">)", Vector2{96, 16}},  // one side given, one from the box
        {R"(<svg width="100%" height="100%" viewBox="0 0 90 160">)", Vector2{90, 160}},
        {R"(<svg stroke-width="3" viewBox="0 0 7 7">)", Vector2{7, 7}},
        {"<?xml version='1.0'?>\n<!-- art -->\n<svg\n  viewBox=\"0 0 5 6\"\n>", Vector2{5, 6}},
        {R"(<svg xmlns="http://www.w3.org/2000/svg">)", std::nullopt},
        {R"(<svg viewBox="0 0 0 10">)", std::nullopt},
        {R"(<svgx viewBox="0 0 1 1">)", std::nullopt},
        {"not an svg at all", std::nullopt},
        // Not sizes, though from_chars reads them as numbers, and sizes past any picture's.
        {R"(<svg width="inf" height="10">)", std::nullopt},
        {R"(<svg width="10" height="-inf">)", std::nullopt},
        {R"(<svg width="nan" height="10">)", std::nullopt},
        {R"(<svg width="10" height="NaN">)", std::nullopt},
        {R"(<svg viewBox="0 0 inf 10">)", std::nullopt},
        {R"(<svg viewBox="0 0 10 nan">)", std::nullopt},
        {R"(<svg width="1e39" height="10">)", std::nullopt},
        {R"(<svg width="16384" height="16384">)", Vector2{16384, 16384}},
        {R"(<svg width="16385" height="10">)", std::nullopt},
        {R"(<svg width="10" height="171in">)", std::nullopt},
        {R"(<svg width="0" height="10">)", std::nullopt},
    };
    for (const Case& c : cases) {
        // The ending holds a rect with a width and height of 1, so a reader that looked past the
        // root tag would find a size where none is expected.
        auto size = SvgInfo::NaturalSize(std::string(c.root) + "<rect width='1' height='1'/></svg>");
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.root;
        if (!size) continue;
        // Units are converted at 96 pixels to the inch: 72pt is 72 * 96 / 72 = 96, and 171in is
        // 16416, past 16384 and so refused. The tolerance leaves room for float rounding.
        EXPECT_NEAR(size->x, c.size->x, 1e-3f) << c.root;
        EXPECT_NEAR(size->y, c.size->y, 1e-3f) << c.root;
    }
}

TEST(Sprite, SizeIsGivenOrTakenFromTheSvg) {
    PlatformTestFolder folder;
    // Kept to be restored at the end; a failing EXPECT does not leave the test, so the restoring
    // line is still reached.
    std::filesystem::path before = Sprite::ArtFolder();
    Sprite::SetArtFolder(folder.Path());
    std::ofstream(folder / "knife.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 180"></svg>)";

    EXPECT_TRUE(Sprite().Empty());
    EXPECT_EQ(Sprite("knife", {0.3f, 1.2f}).Size(), (Vector2{0.3f, 1.2f}));
    EXPECT_EQ(Sprite::FromSvg("knife").Size(), (Vector2{0.4f, 1.8f}));  // 100 pixels to the unit
    EXPECT_EQ(Sprite::FromSvg("knife", 200).Size(), (Vector2{0.2f, 0.9f}));
    EXPECT_EQ(Sprite::FromSvg("missing").Size(), (Vector2{1, 1}));
    EXPECT_FALSE(Sprite::FromSvg("missing").Empty());  // still drawn, as the placeholder
    EXPECT_EQ(Sprite("knife", {1, 1}).Path(), folder / "knife.svg");
    Sprite::SetArtFolder(before);
}

// A picture's file is read only when it is a regular file of at most a picture's size: a pipe
// named as the picture, a link to a device or a file far too large is refused at once, with the
// reason, and never waited on or swallowed.
TEST(SvgInfo, ReadFileRefusesAtOnceWhatIsNoPictureFile) {
    using Status = FileReader::Status;
    // make puts the thing to be read at the given path; says is a part of the reason, looked for
    // only when the read must fail.
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& file);
        Status status;
        const char* says;
    };
    const Case cases[] = {
        {"a picture", [](const auto& file) { std::ofstream(file) << R"(<svg width="4" height="2"></svg>)"; },
         Status::Read, ""},
        {"a link to a picture",
         [](const auto& file) {
             std::ofstream(file.string() + ".real") << R"(<svg width="4" height="2"></svg>)";
             std::filesystem::create_symlink(file.string() + ".real", file);
         },
         Status::Read, ""},
        {"nothing", [](const auto&) {}, Status::Missing, ""},
        {"named pipe", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         Status::Unreadable, "named pipe"},
        {"link to /dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
         Status::Unreadable, "device"},
        {"link to /dev/urandom",
         [](const auto& file) { std::filesystem::create_symlink("/dev/urandom", file); }, Status::Unreadable,
         "device"},
        {"a picture's most bytes",
         [](const auto& file) {
             std::ofstream(file) << R"(<svg width="4" height="2"></svg>)";
             // Growing the file pads it with zero bytes to 2 * 1048576 = 2097152, the largest size
             // accepted, and the size must still be found in the text before them.
             std::filesystem::resize_file(file, uint64_t{2} << 20);
         },
         Status::Read, ""},
        {"one byte more",
         [](const auto& file) {
             std::ofstream(file).close();
             std::filesystem::resize_file(file, (uint64_t{2} << 20) + 1);
         },
         Status::TooLarge, "more than the 2097152"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, because mkfifo and create_symlink fail on a name already taken.
        PlatformTestFolder folder;
        const std::filesystem::path file = folder / "target.svg";
        c.make(file);
        // Bounded: a read that waits or swallows ends the child, not the test run.
        const std::string outcome = InBoundedChild(
            [&] {
                // Each failing step returns its own number: 1 for the short overload, 2 for the
                // status or the presence of text, 3 for text without a size, 4 for the reason.
                const bool reads = c.status == Status::Read;
                if (SvgInfo::ReadFile(file).has_value() != reads) return 1;
                Status status{};
                std::string reason;
                const auto text = SvgInfo::ReadFile(file, status, reason);
                if (status != c.status || text.has_value() != reads) return 2;
                if (reads) return SvgInfo::NaturalSize(*text) ? 0 : 3;
                // An empty says is found in every string, so a missing file leaves the reason
                // unchecked.
                return reason.find(c.says) != std::string::npos ? 0 : 4;
            },
            3, rlim_t{512} << 20);
        EXPECT_EQ(outcome, "exit 0");
    }
}
