/*
 * Checks the `--ads` option at two levels. The parser is called directly to see which mode each
 * spelling gives, and the game is run as a process to see the exit code for a bad mode and the
 * course of a long bot run. That run is judged from its trace file alone: the tests count
 * fragments of JSON text in it, so they depend on the exact order and spacing of the trace's
 * fields.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/RunOptions.h"
#include "support/GameProcess.h"

namespace fs = std::filesystem;

using VarnelGames::AdvertMode;

namespace {

// The program name goes in first because inserting moves the strings, and pointers taken earlier
// would dangle. `args` is a copy owned by this call, so the pointers stay good until Parse
// returns.
std::optional<int> Parse(std::vector<std::string> args, whirlwood::RunOptions& out) {
    args.insert(args.begin(), "whirlwood");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return whirlwood::RunOptions::Parse(static_cast<int>(argv.size()), argv.data(), out);
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(AdvertModeOption, ReadyUnlessTheCommandLineSaysNeverOrClose) {
    struct Row {
        std::vector<std::string> args;
        AdvertMode mode;
    };
    // The rows cover the option left out, the value as a separate argument and the value after an
    // equals sign.
    for (const Row& row :
         {Row{{"--headless"}, AdvertMode::Ready}, Row{{"--ads", "ready"}, AdvertMode::Ready},
          Row{{"--ads", "never"}, AdvertMode::Never}, Row{{"--ads=close"}, AdvertMode::Close}}) {
        whirlwood::RunOptions options;
        EXPECT_EQ(Parse(row.args, options), std::nullopt) << row.args.back();
        EXPECT_EQ(options.Ads(), row.mode) << row.args.back();
    }
}

TEST(AdvertModeOption, AnyOtherModeStopsWithOneLineAndExitCodeTwo) {
    fs::path dir = game_process::Scratch("ads", "bad");
    // The shell turns the quoted pair into an empty argument. "Ready" shows that case matters, and
    // "never,close" that two modes can't be joined.
    for (const char* bad : {"sometimes", "Ready", "''", "never,close"}) {
        auto r = game_process::Run("", std::string("--headless --frames 1 --ads ") + bad, dir);
        EXPECT_EQ(r.exitCode, 2) << bad << ": " << r.err;
        EXPECT_NE(r.err.find("--ads"), std::string::npos) << bad << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << bad << ": " << r.err;
    }
    fs::remove_all(dir);
}

// A player who loses runs at random: with adverts ready a lost run waits in Revive for its
// countdown, then ends; with none, it ends at once. Either way the bot plays on.
TEST(AdvertModeOption, ARandomBotPlaysOnInEveryMode) {
    fs::path dir = game_process::Scratch("ads", "modes");
    for (const char* mode : {"ready", "never", "close"}) {
        // Trace and data folder are named after the mode, so nothing one run stores reaches the
        // next.
        fs::path trace = dir / (std::string(mode) + ".jsonl");
        auto r =
            game_process::Run("",
                              "--headless --seed 5 --seconds 90 --bot random --data-dir " +
                                  (dir / mode).string() + " --ads " + mode + " --trace " + trace.string(),
                              dir);
        ASSERT_EQ(r.exitCode, 0) << mode << ": " << r.err;
        std::string t = game_process::ReadFile(trace);
        if (auto problems = game_process::TraceProblems(trace)) {
            EXPECT_EQ(*problems, "") << mode;
        }
        size_t lost = Count(t, "\"state\":\"GameOver\"");
        EXPECT_GE(lost, 3u) << mode;
        // Three losses need at least four Playing entries: the first start and one restart for
        // each loss.
        EXPECT_GT(Count(t, "\"state\":\"Playing\""), lost) << mode;  // restarted after every loss
        bool adverts = std::string(mode) != "never";
        EXPECT_EQ(Count(t, "\"state\":\"Revive\"") > 0, adverts) << mode;
        EXPECT_EQ(Count(t, "\"kind\":\"banner\",\"action\":\"show\""), adverts ? 1u : 0u) << mode;
        // The third lost run brings an interstitial.
        EXPECT_EQ(Count(t, "\"kind\":\"interstitial\",\"action\":\"show\"") > 0, adverts) << mode;
    }
    fs::remove_all(dir);
}
