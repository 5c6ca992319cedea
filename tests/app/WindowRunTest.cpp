#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/window/WindowPlacementFile.h"

#include "support/GameProcess.h"
#include "support/PrivateDisplay.h"

namespace fs = std::filesystem;

namespace {

using game_process::ReadFile;
using game_process::Result;

// The real binary in a window: a display is needed (CI runs the tests under a virtual one).
// SDL's software renderer keeps the run free of GPU drivers, whose code generators do not mix
// with the sanitizers' stack walks.
Result RunWindowed(const std::string& args, const fs::path& scratch) {
    return game_process::Run("SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ", args, scratch);
}

fs::path Scratch(const std::string& name) { return game_process::Scratch("window", name); }

}  // namespace

// A person can watch the bot play, and a scripted window run ends by itself with its trace,
// its recording and its pictures, as headless.
TEST(WindowRun, TheCommandLineDrivesAWindowAsItDrivesAHeadlessRun) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    fs::path dir = Scratch("scripted");
    auto r = RunWindowed("--bot perfect --frames 150 --data-dir " + (dir / "data").string() + " --trace " +
                             (dir / "t.jsonl").string() + " --record " + (dir / "taps.txt").string() +
                             " --screenshot-dir " + (dir / "shots").string(),
                         dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string trace = ReadFile(dir / "t.jsonl");
    if (auto problems = game_process::TraceProblems(dir / "t.jsonl")) {
        EXPECT_EQ(*problems, "");
    }
    EXPECT_NE(trace.find("\"event\":\"throw\""), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"event\":\"end\",\"frames\":150,\"reason\":\"frames\""), std::string::npos)
        << trace;
    EXPECT_NE(ReadFile(dir / "taps.txt").find(" tap "), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "shots" / "end.png"));

    // The recording plays the same throws again in a window of its own.
    auto replay = RunWindowed("--taps " + (dir / "taps.txt").string() + " --seconds 1 --data-dir " +
                                  (dir / "data2").string() + " --trace " + (dir / "replay.jsonl").string(),
                              dir);
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_NE(ReadFile(dir / "replay.jsonl").find("\"reason\":\"seconds\""), std::string::npos);
    fs::remove_all(dir);
}

// What only a headless run can do is refused in a window, never silently ignored.
TEST(WindowRun, HeadlessOnlyOptionsAreRefusedInAWindow) {
    fs::path dir = Scratch("refused");
    for (const char* args : {"--draw always", "--draw needed", "--clock 2025-06-01T00:00:00Z"}) {
        auto r = RunWindowed(std::string(args) + " --frames 1 --data-dir " + dir.string(), dir);
        EXPECT_EQ(r.exitCode, 2) << args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
    fs::remove_all(dir);
}

// The window opens where the player left it, when that still fits the display, and keeps its
// place, size and full-screen state in the data folder when it closes; a place that is off
// every display, or a damaged file, opens it where a first start would.
TEST(WindowRun, TheWindowKeepsItsPlaceInTheDataFolder) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    fs::path dir = Scratch("place");
    fs::path data = dir / "data";
    fs::path file = data / "window.txt";
    auto run = [&] {
        auto r = RunWindowed("--frames 5 --data-dir " + data.string(), dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return engine::WindowPlacementFile::Load(file);
    };
    auto write = [&](const std::string& text) { std::ofstream(file, std::ios::trunc) << text; };

    auto first = run();
    ASSERT_TRUE(first.has_value()) << ReadFile(file);
    EXPECT_FALSE(first->fullScreen);
    EXPECT_GE(first->area.height, 480);
    EXPECT_NEAR(first->area.width * 16.0 / first->area.height, 9.0, 0.1);

    write("whirlwood-window 1\n40 30 300 540 0\n");
    auto kept = run();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->area.width, 300);
    EXPECT_EQ(kept->area.height, 540);

    for (const char* odd : {"whirlwood-window 1\n90000 90000 300 540 0\n",
                            "whirlwood-window 1\n40 30 9 9 0\n", "whirlwood-window 1\nnonsense\n"}) {
        write(odd);
        auto fresh = run();
        ASSERT_TRUE(fresh.has_value()) << odd;
        EXPECT_EQ(fresh->area.width, first->area.width) << odd;
        EXPECT_EQ(fresh->area.height, first->area.height) << odd;
    }

    // Full screen is remembered, with the place the window goes back to.
    write("whirlwood-window 1\n40 30 300 540 1\n");
    auto full = run();
    ASSERT_TRUE(full.has_value());
    EXPECT_TRUE(full->fullScreen);
    EXPECT_EQ(full->area.width, 300);
    fs::remove_all(dir);
}

// Headless runs never write the window's file.
TEST(WindowRun, AHeadlessRunLeavesNoWindowFile) {
    fs::path dir = Scratch("headless-place");
    auto r = game_process::Run("", "--headless --frames 5 --data-dir " + (dir / "data").string(), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir / "data" / "window.txt"));
    fs::remove_all(dir);
}

// A dock matches a window to its menu entry by the window's class, which must be the app id the
// entry is named after (and gives as its StartupWMClass), not the program's file name.
TEST(WindowRun, TheWindowsClassIsTheAppId) {
    fs::path dir = Scratch("class");
    std::string why;
    auto display = PrivateDisplay::Start({1024, 768, false, dir / "home"}, why);
    if (!display) GTEST_SKIP() << why;
    if (std::system("command -v xprop >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xprop (x11-utils)";
    const fs::path said = dir / "class.txt";
    // The game plays until its window has been seen, then is asked to quit as a desktop would.
    const std::string script =
        "unset SDL_VIDEO_X11_WMCLASS SDL_VIDEO_WAYLAND_WMCLASS; " + display->Environment() +
        "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy " WHIRLWOOD_BINARY
        " --seconds 60 --data-dir " +
        (dir / "data").string() + " 2>" + (dir / "stderr.txt").string() + " >/dev/null & game=$!; " +
        "for i in $(seq 1000); do xprop -display " + display->Name() + " -name Whirlwood WM_CLASS >" +
        said.string() + " 2>/dev/null && break; sleep 0.02; done; kill -TERM $game; wait $game";
    int status = std::system(("sh -c '" + script + "'").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir / "stderr.txt");
    EXPECT_EQ(ReadFile(said), "WM_CLASS(STRING) = \"" WHIRLWOOD_APP_ID "\", \"" WHIRLWOOD_APP_ID "\"\n");
    fs::remove_all(dir);
}
