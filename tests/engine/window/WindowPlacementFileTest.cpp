/*
 * Checks how a window placement is written to a small text file and read back, on real files in
 * temporary folders and, for the format itself, on strings given straight to Decode. Save reports
 * failure through its result and a reason, while Load answers nullopt for whatever it does not
 * accept. Each folder name holds the process id, so runs side by side do not collide.
 */
#include "engine/window/WindowPlacementFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/WholeFile.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(WindowPlacementFile, WhatIsSavedIsLoadedAgain) {
    fs::path dir = fs::temp_directory_path() / ("whirlwood-place-" + std::to_string(::getpid()));
    // An earlier run that stopped at a failed ASSERT may have left a folder under a reused process
    // id, and the count of files below needs an empty one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The negative x matters: a display to the left of the primary one has such coordinates.
    const WindowPlacement placement{{-1200, 45, 574, 1020}, true};
    std::string reason;
    ASSERT_TRUE(WindowPlacementFile::Save(dir / "window.txt", placement, reason)) << reason;
    EXPECT_EQ(WindowPlacementFile::Load(dir / "window.txt"), placement);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "only the file";
    EXPECT_EQ(WindowPlacementFile::Load(dir / "missing.txt"), std::nullopt);
    // A folder where the file should be is no placement, and no file can be saved there.
    fs::create_directories(dir / "folder");
    EXPECT_EQ(WindowPlacementFile::Load(dir / "folder"), std::nullopt);
    // Save does not create missing parent folders.
    EXPECT_FALSE(WindowPlacementFile::Save(dir / "nowhere" / "window.txt", placement, reason));
    // A huge file is not read at all.
    {
        // The inner block closes the stream, so everything is on disk before Load looks. The
        // padding alone is as long as the limit, so the two lines before it push the file over,
        // whatever the limit is.
        std::ofstream big(dir / "big.txt");
        big << "whirlwood-window 1\n1 2 300 500 0\n" << std::string(WindowPlacementFile::kLargestFile, '#');
    }
    EXPECT_EQ(WindowPlacementFile::Load(dir / "big.txt"), std::nullopt);
    fs::remove_all(dir);
}

// A link planted beside the file, where a save writes its temporary, is never written through.
TEST(WindowPlacementFile, ASaveNeverWritesThroughALinkBesideTheFile) {
    fs::path dir = fs::temp_directory_path() / ("whirlwood-place-link-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "window.txt";
    // The += appends to the file name itself, giving window.txt.new, where / would add a folder
    // level.
    for (const fs::path& planted : {fs::path(file) += ".new", WholeFile::NextTemporaryFor(file)}) {
        SCOPED_TRACE(planted.filename().string());
        { std::ofstream(dir / "victim") << "theirs"; }
        fs::create_symlink(dir / "victim", planted);
        const WindowPlacement placement{{10, 20, 574, 1020}, false};
        std::string reason;
        ASSERT_TRUE(WindowPlacementFile::Save(file, placement, reason)) << reason;
        EXPECT_EQ(WindowPlacementFile::Load(file), placement);
        std::ifstream victim(dir / "victim");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), std::istreambuf_iterator<char>()),
                  "theirs");
        // The save has to succeed with the link in its way, and must leave both the link and its
        // target as they were. Removing the link afterwards gives the next turn a fresh start,
        // though window.txt stays, so the second save replaces an existing file.
        EXPECT_TRUE(fs::is_symlink(planted));
        fs::remove(planted);
    }
    fs::remove_all(dir);
}

TEST(WindowPlacementFile, OnlyAWellFormedFileIsAPlacement) {
    struct Case {
        const char* text;
        bool good;
    };
    // The second line is x, y, width, height and a full-screen flag of 0 or 1, parted by single
    // spaces. The cases accept positions of -1000000 and 1000000 and sizes of 1 and 16384, and
    // refuse 1000001, 0 and 16385. Plus signs, trailing spaces, extra lines and carriage returns
    // are refused as well.
    const Case cases[] = {
        {"whirlwood-window 1\n673 90 574 1020 0\n", true},
        {"whirlwood-window 1\n673 90 574 1020 1", true},  // the last newline may be missing
        {"whirlwood-window 1\n-1000000 1000000 1 16384 0\n", true},
        {"", false},
        {"whirlwood-window 2\n673 90 574 1020 0\n", false},
        {"whirlwood-window 1\n673 90 574 1020\n", false},
        {"whirlwood-window 1\n673 90 574 1020 0 7\n", false},
        {"whirlwood-window 1\n673 90 574 1020 2\n", false},
        {"whirlwood-window 1\n673  90 574 1020 0\n", false},
        {"whirlwood-window 1\n673 90 574 1020 0 \n", false},
        {"whirlwood-window 1\n673 90 0 1020 0\n", false},
        {"whirlwood-window 1\n673 90 574 16385 0\n", false},
        {"whirlwood-window 1\n1000001 90 574 1020 0\n", false},
        {"whirlwood-window 1\n99999999999999999999 90 574 1020 0\n", false},
        {"whirlwood-window 1\n6x3 90 574 1020 0\n", false},
        {"whirlwood-window 1\n+673 90 574 1020 0\n", false},
        {"whirlwood-window 1\n673 90 574 1020 0\n1 2 3 4 0\n", false},
        {"whirlwood-window 1\r\n673 90 574 1020 0\r\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowPlacementFile::Decode(c.text).has_value(), c.good) << c.text;
    }
    // This ties each number to its field, which has_value() alone would not show. It relies on the
    // first case staying first.
    EXPECT_EQ(WindowPlacementFile::Decode(cases[0].text), (WindowPlacement{{673, 90, 574, 1020}, false}));
}

// The window's place is the game's own file: a link there, or a pipe, is not read, and one line
// says why; nothing there at all is a first start and says nothing.
TEST(WindowPlacementFile, ALinkOrAPipeInItsPlaceIsNotReadAndSaysSo) {
    const fs::path dir = fs::temp_directory_path() / ("whirlwood-place-odd-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const WindowPlacement placement{{10, 20, 574, 1020}, false};
    std::string reason;
    // The link's target is a valid placement, so a refusal can only be due to the link.
    ASSERT_TRUE(WindowPlacementFile::Save(dir / "elsewhere.txt", placement, reason)) << reason;
    struct Case {
        const char* what;
        void (*make)(const fs::path& file, const fs::path& elsewhere);
        const char* said;
    };
    const Case cases[] = {
        {"nothing", [](const fs::path&, const fs::path&) {}, ""},
        {"a link to a good placement",
         [](const fs::path& file, const fs::path& elsewhere) { fs::create_symlink(elsewhere, file); },
         "link"},
        {"a named pipe",
         [](const fs::path& file, const fs::path&) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         "named pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "window.txt";
        // Removing a symbolic link deletes the link and not its target, so elsewhere.txt survives
        // for later cases.
        fs::remove(file);
        c.make(file, dir / "elsewhere.txt");
        testing::internal::CaptureStderr();
        // Opening a named pipe for reading normally blocks until a writer comes, so a Load that
        // simply opened it would hang here.
        EXPECT_EQ(WindowPlacementFile::Load(file), std::nullopt);
        const std::string said = testing::internal::GetCapturedStderr();
        if (*c.said == '\0') {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find(file.string()), std::string::npos) << said;
            // The test's own folder name contains neither "link" nor "named pipe", so the path in
            // the message does not supply the word by itself.
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
    }
    fs::remove_all(dir);
}
