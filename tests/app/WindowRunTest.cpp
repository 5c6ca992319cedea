#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/GameProcess.h"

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
