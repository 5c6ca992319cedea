/*
 * Runs the game's binary with gallery and safe-area options and checks the pictures it writes, the
 * paths it prints, its exit code and its error lines. RunGame sends both output streams to files
 * in the test's scratch folder and reads them back, and PngSize takes a picture's size straight
 * from the file's bytes. The expected paths are built from the game's own lists of shapes and
 * screens. Each test removes its scratch folder at the end, but a failed ASSERT returns first and
 * leaves it behind.
 */
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GalleryRunner.h"
#include "app/ScreenTour.h"
#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using game_process::ReadFile;

// What one run left: exitCode is -1 when the shell did not exit by itself, and the lines come
// without their newlines.
struct Output {
    int exitCode;
    std::vector<std::string> lines;  // standard output
    std::string err;
};

// The binary, its standard output kept line by line.
Output RunGame(const std::string& args, const fs::path& scratch) {
    const fs::path out = scratch / "stdout.txt";
    const fs::path err = scratch / "stderr.txt";
    // The shell splits this text, so a caller writes '' for an empty argument, and a path with a
    // space in it would break in two.
    std::string cmd = std::string(WHIRLWOOD_BINARY) + " " + args + " >" + out.string() + " 2>" + err.string();
    // The call returns only when the shell has ended, so both files are complete when they are
    // read. Each run's redirections empty them first, which lets several runs share one scratch
    // folder.
    int status = std::system(cmd.c_str());
    Output o{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, ReadFile(err)};
    std::istringstream lines(ReadFile(out));
    for (std::string line; std::getline(lines, line);) o.lines.push_back(line);
    return o;
}

// A PNG's width and height from its header; 0 x 0 when it is none.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    // The size check comes first because the header's two sizes end at byte 24. The comparison
    // starts at byte 1, as a PNG's first byte is not a letter.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&](size_t at) {
        uint32_t v = 0;
        // PNG numbers have their highest byte first: 00 00 05 00 gives 0x500, which is 1280. The
        // cast keeps a byte above 127 from turning negative and filling the upper bits.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

}  // namespace

TEST(GalleryRun, WritesEveryScreenAtEveryShapeWithTheBarsAndListsTheFiles) {
    fs::path dir = game_process::Scratch("gallery", "all");
    auto r = RunGame("--headless --gallery " + (dir / "pictures").string(), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::set<std::string> expected;
    for (const auto& shape : whirlwood::GalleryRunner::Shapes()) {
        for (const auto& screen : whirlwood::ScreenTour::Screens()) {
            const fs::path file = dir / "pictures" / shape.name / (screen + ".png");
            expected.insert(file.string());
            // The whole screen, bars and all, not only the game's view.
            EXPECT_EQ(PngSize(file), (std::pair<uint32_t, uint32_t>(shape.width, shape.height))) << file;
        }
    }
    EXPECT_EQ(std::set<std::string>(r.lines.begin(), r.lines.end()), expected);
    // The sets ignore repeats, so only this count shows a path printed twice.
    EXPECT_EQ(r.lines.size(), expected.size());
    EXPECT_EQ(expected.size(), 3u * 13u);
    fs::remove_all(dir);
}

TEST(GalleryRun, ScreensTheGameNeverComesToAreNamedAndTheRestWritten) {
    fs::path dir = game_process::Scratch("gallery", "noads");
    // Without adverts there is no banner to show, nor a second chance: the tour stops there.
    auto r = RunGame("--headless --ads never --gallery " + (dir / "pictures").string(), dir);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("at 9x16 the game never came to advert-banner, revive"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3) << r.err;  // one line a shape
    // The message checked above is about 9x16; this looks at another shape, which must still get
    // the screens that come before the stop.
    EXPECT_TRUE(fs::exists(dir / "pictures" / "9x19.5" / "pause.png"));
    EXPECT_FALSE(fs::exists(dir / "pictures" / "9x19.5" / "revive.png"));
    EXPECT_EQ(r.lines.size(), 3u * 4u);  // home, home-pause, hud, pause
    fs::remove_all(dir);
}

TEST(GalleryRun, ItsOptionsAndTheSafeAreaAreCheckedWithOneLine) {
    fs::path dir = game_process::Scratch("gallery", "errors");
    // The leading space lets this follow any row's options directly.
    const std::string gallery = " --gallery " + (dir / "pictures").string();
    struct Row {
        std::string args;
        std::string says;
    };
    for (const Row& row : {
             Row{"--headless --bot perfect" + gallery, "leave out --bot"},
             Row{"--headless --taps " + (dir / "none").string() + gallery, "leave out --taps"},
             Row{"--headless --frames 10" + gallery, "leave out --frames"},
             Row{"--headless --seconds 1" + gallery, "leave out --seconds"},
             Row{"--headless --data-dir " + dir.string() + gallery, "leave out --data-dir"},
             Row{"--headless --safe-area 90,60" + gallery, "leave out --safe-area"},
             Row{gallery, "add --headless"},
             Row{"--headless --gallery ''", "--gallery: the path is empty"},
             Row{"--safe-area 90,60 --frames 1", "add --headless"},
             Row{"--headless --safe-area 90 --frames 1", "--safe-area: '90' is not TOP,BOTTOM"},
             Row{"--headless --safe-area -1,60 --frames 1", "is not TOP,BOTTOM"},
             Row{"--headless --safe-area 90,60,1 --frames 1", "is not TOP,BOTTOM"},
             Row{"--headless --safe-area 10001,0 --frames 1", "from 0 to 10000"},
             Row{"--headless --safe-area 700,580 --frames 1", "leaves nothing of the 1280-pixel-tall"},
         }) {
        auto r = RunGame(row.args, dir);
        EXPECT_EQ(r.exitCode, 2) << row.args << ": " << r.err;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << row.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << row.args << ": " << r.err;
    }
    // The rows share this one folder, so a single look after the loop covers every refused run.
    EXPECT_FALSE(fs::exists(dir / "pictures"));
    // A safe area that leaves room plays as usual.
    auto r = RunGame("--headless --safe-area 90,60 --bot perfect --frames 120", dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    fs::remove_all(dir);
}
