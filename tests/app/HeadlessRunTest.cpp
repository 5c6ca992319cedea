/*
 * Runs the real binary without a window and judges it from outside, by its exit code, its error
 * lines, its trace and the files it leaves. Most tests go through RunGame, which adds --headless;
 * those that need a changed environment or a time limit call game_process::Run themselves. Runs
 * that are compared with each other get the same play options but separate data folders and trace
 * files. Bots or recorded taps stand in for the player, and the trace shows what happened in the
 * play.
 */
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Image.h"

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using game_process::ReadFile;
using game_process::Result;

fs::path Scratch(const std::string& name) { return game_process::Scratch("run", name); }

// Runs the real binary headless.
Result RunGame(const std::string& args, const fs::path& scratch) {
    // The empty first argument is the command prefix, where other tests put env or timeout.
    return game_process::Run("", "--headless " + args, scratch);
}

}  // namespace

TEST(HeadlessRun, TheSameSeedGivesTheSameTraceByteForByte) {
    fs::path dir = Scratch("determinism");
    // The second run draws every frame: drawing never changes the game.
    for (const char* run : {"a", "b"}) {
        // Each run has its own data folder, so progress saved by the first cannot change the
        // second.
        fs::create_directories(dir / run);
        // The name is made a string first, since == on two char pointers would compare addresses
        // and not text.
        std::string draw = std::string(run) == "b" ? " --draw always" : "";
        auto r = RunGame("--seed 7 --seconds 5 --bot perfect --data-dir " + (dir / run).string() +
                             " --trace " + (dir / run / "trace.jsonl").string() + draw,
                         dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    std::string a = ReadFile(dir / "a" / "trace.jsonl");
    // The result may hold nothing, and then there is nothing to compare. When it holds a text,
    // that text must be empty, and a failure prints it.
    if (auto problems = game_process::TraceProblems(dir / "a" / "trace.jsonl")) {
        EXPECT_EQ(*problems, "");
    }
    // Two empty traces would also be equal, so the comparison below needs this to mean anything.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadFile(dir / "b" / "trace.jsonl"));
    EXPECT_NE(a.find("\"event\":\"scene\",\"name\":\"Gameplay\""), std::string::npos);
    // Five seconds are 300 frames, so a frame lasts a sixtieth of a second of game time.
    EXPECT_NE(a.find("{\"frame\":300,\"time\":5.0,\"event\":\"end\",\"frames\":300,\"reason\":\"seconds\"}"),
              std::string::npos);
    fs::remove_all(dir);
}

TEST(HeadlessRun, ErrorsExitWithTheirCodeAndOneLine) {
    fs::path dir = Scratch("errors");
    fs::create_directories(dir / "content");
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // game reads it. The faulty record opens on the second line, the place its row below expects.
    std::ofstream(dir / "content" / "stages.toml") << "saved_states = []\n[[normal]]\nMinState = 1\n";
    std::ofstream(dir / "file") << "x";
    // Good records whose first boss names a picture that is not there.
    fs::create_directories(dir / "nopicture" / "data");
    // This folder stays empty, so the records copied below are good but their pictures cannot be
    // found.
    fs::create_directories(dir / "nopicture" / "art");
    {
        // The block closes both streams at its end, which puts the whole copy on disk before the
        // first run.
        std::ifstream real(std::string(WHIRLWOOD_SOURCE_DIR) + "/assets/data/stages.toml");
        std::stringstream ss;
        ss << real.rdbuf();
        std::ofstream(dir / "nopicture" / "data" / "stages.toml") << ss.str();
    }
    struct Row {
        std::string args;
        int code;
        std::string says;
    };
    // In these rows code 3 goes with content that cannot be used, and code 2 with a command line
    // that is refused.
    for (const Row& row : {
             Row{"--content " + (dir / "content").string(), 3, "stages.toml:2: normal[0]."},
             Row{"--content " + (dir / "missing").string(), 3, "stages.toml:0: file:"},
             Row{"--content " + (dir / "nopicture" / "data").string(), 3, "boss[0].BossSprite: no picture"},
             Row{"--set GameManager.testingNormalState=seven", 2, "is not an integer"},
             Row{"--set Nobody.x=1", 2, "Nobody"},
             Row{"--frames -3", 2, "--frames: -3 is not above 0"},
             Row{"--frames 99999999999999999999999", 2, "--frames: at most 1e9 frames"},
             Row{"--frames 1000000001", 2, "--frames: at most 1e9 frames"},
             Row{"--frames ''", 2, "--frames: the value is empty"},
             Row{"--seed ''", 2, "--seed: the value is empty"},
             Row{"--seconds ''", 2, "--seconds: the value is empty"},
             Row{"--clock yesterday", 2, "--clock"},
             Row{"--data-dir ''", 2, "--data-dir: the path is empty"},
             Row{"--seconds nan", 2, "--seconds"},
             Row{"--seconds inf", 2, "--seconds"},
             Row{"--seconds 1e20", 2, "--seconds: at most"},
             Row{"--set GameManager.testingBossState=7", 2, "no [[boss]] record has FinishedState = 7"},
             Row{"--set GameManager.testingNormalState=2147483647", 2, "covers stage 2147483647"},
             Row{"--taps " + dir.string(), 2, "--taps"},
             Row{"--screenshot-every-state", 2, "--screenshot-dir"},
         }) {
        // A row that tests a length itself must not get a second one. The others, such as --seed
        // '', get one frame, so that a value wrongly accepted ends soon with code 0 and fails the
        // row.
        const bool stops =
            row.args.find("--seconds") != std::string::npos || row.args.find("--frames") != std::string::npos;
        std::string limit = stops ? "" : " --frames 1";
        // Bounded: a length that is wrongly accepted would otherwise play for years.
        auto r = game_process::Run("timeout 20 ", "--headless " + row.args + limit, dir);
        EXPECT_EQ(r.exitCode, row.code) << row.args << ": " << r.err;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << row.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << row.args << ": " << r.err;
    }
    fs::remove_all(dir);
}

TEST(HeadlessRun, APerfectBotNeverFailsAndItsRecordingReplaysExactly) {
    fs::path dir = Scratch("replay");
    fs::create_directories(dir / "bot");
    fs::create_directories(dir / "replay");
    // The bot's run writes both its taps and its trace; the run after it gets the taps in place of
    // the bot, with the same seed and length.
    auto bot =
        RunGame("--seed 3 --seconds 40 --bot perfect --data-dir " + (dir / "bot").string() + " --record " +
                    (dir / "taps.txt").string() + " --trace " + (dir / "bot.jsonl").string(),
                dir);
    ASSERT_EQ(bot.exitCode, 0) << bot.err;
    auto replay = RunGame("--seed 3 --seconds 40 --taps " + (dir / "taps.txt").string() + " --data-dir " +
                              (dir / "replay").string() + " --trace " + (dir / "replay.jsonl").string(),
                          dir);
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    std::string trace = ReadFile(dir / "bot.jsonl");
    if (auto problems = game_process::TraceProblems(dir / "bot.jsonl")) {
        EXPECT_EQ(*problems, "");
    }
    // With the traces equal, the checks below on the bot's trace hold for the replay as well.
    EXPECT_EQ(trace, ReadFile(dir / "replay.jsonl"));
    EXPECT_NE(trace.find("\"event\":\"stick\""), std::string::npos);
    EXPECT_NE(trace.find("\"state\":\"FinishState\""), std::string::npos);  // it clears stages
    EXPECT_EQ(trace.find("\"event\":\"fail\""), std::string::npos);
    fs::remove_all(dir);
}

TEST(HeadlessRun, ARandomBotLosesRunsAndPlaysOn) {
    fs::path dir = Scratch("random");
    auto r = RunGame("--seed 5 --seconds 60 --bot random --data-dir " + dir.string() + " --trace " +
                         (dir / "t.jsonl").string(),
                     dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string trace = ReadFile(dir / "t.jsonl");
    if (auto problems = game_process::TraceProblems(dir / "t.jsonl")) {
        EXPECT_EQ(*problems, "");
    }
    EXPECT_NE(trace.find("\"event\":\"fail\""), std::string::npos);
    // After a loss it presses Restart and a new run starts.
    EXPECT_NE(trace.rfind("\"state\":\"Playing\""), trace.find("\"state\":\"Playing\""));
    fs::remove_all(dir);
}

TEST(HeadlessRun, AMalformedInputFileNamesItsLine) {
    fs::path dir = Scratch("taps");
    std::ofstream(dir / "taps.txt") << "# a replay\n10 tap\n12 tap 0.5\n";
    auto r = RunGame("--frames 5 --data-dir " + dir.string() + " --taps " + (dir / "taps.txt").string(), dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("taps.txt:3:"), std::string::npos) << r.err;
    fs::remove_all(dir);
}

TEST(HeadlessRun, NothingIsWrittenBeforeTheCommandLineIsChecked) {
    fs::path dir = Scratch("checked-first");
    // Both files have contents beforehand because opening them for writing too early would empty
    // them, even if nothing were then written.
    std::ofstream(dir / "trace.jsonl") << "an earlier trace\n";
    std::ofstream(dir / "taps.txt") << "an earlier recording\n";
    for (const char* bad : {"--set Nobody.x=1", "--set GameManager.testingBossState=7",
                            "--content "
                            "/nowhere"}) {
        auto r = RunGame(std::string(bad) + " --frames 1 --trace " + (dir / "trace.jsonl").string() +
                             " --record " + (dir / "taps.txt").string(),
                         dir);
        // The code is not the same for each of these: the content folder that is missing gives 3,
        // the bad settings 2.
        EXPECT_NE(r.exitCode, 0) << bad;
        EXPECT_EQ(ReadFile(dir / "trace.jsonl"), "an earlier trace\n") << bad;
        EXPECT_EQ(ReadFile(dir / "taps.txt"), "an earlier recording\n") << bad;
    }
    fs::remove_all(dir);
}

TEST(HeadlessRun, ATraceThatCannotBeWrittenIsAnError) {
    fs::path dir = Scratch("full");
    // On Linux /dev/full opens normally and then fails each write as if the disk were full, so
    // this tests the writing and not the opening.
    auto r = RunGame("--frames 30 --bot perfect --trace /dev/full", dir);
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_NE(r.err.find("--trace"), std::string::npos) << r.err;
    fs::remove_all(dir);
}

TEST(HeadlessRun, ADataFolderThatCannotBeMadeStillPlays) {
    fs::path dir = Scratch("no-folder");
    // A plain file stands where the data folder's parent would be. No folder can be made under it,
    // whatever rights the test runs with, which removing permissions would not ensure for root.
    std::ofstream(dir / "file") << "x";
    auto r = RunGame("--frames 120 --bot perfect --data-dir " + (dir / "file" / "sub").string() +
                         " --trace " + (dir / "t.jsonl").string(),
                     dir);
    // It plays every frame; only the save at the end fails, and says so.
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_NE(r.err.find("progress cannot be saved"), std::string::npos) << r.err;
    // One line for the whole run: the saves that fail after it add none.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    std::string trace = ReadFile(dir / "t.jsonl");
    if (auto problems = game_process::TraceProblems(dir / "t.jsonl")) {
        EXPECT_EQ(*problems, "");
    }
    EXPECT_NE(trace.find("\"event\":\"throw\""), std::string::npos);
    // The trace goes to a folder that can be written, so it can show that all 120 frames were
    // played despite the failed save.
    EXPECT_NE(trace.find("\"event\":\"end\",\"frames\":120"), std::string::npos);
    fs::remove_all(dir);
}

// The player's own folders, as a run would find them from HOME with no XDG variables.
TEST(HeadlessRun, HeadlessRunsAndTheDemoNeverTouchThePlayersData) {
    fs::path dir = Scratch("player");
    fs::path home = dir / "home";
    fs::create_directories(home);
    // The variables are unset because a value inherited from the machine running the test would
    // lead the game away from the scratch home, or give it a display and so no demo.
    std::string env =
        "env -u XDG_DATA_HOME -u XDG_CACHE_HOME -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" +
        home.string() + " ";
    auto run = [&](const std::string& args) { return game_process::Run(env, args, dir); };
    auto headless = run("--headless --seconds 3 --bot perfect");
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    // Without XDG_DATA_HOME the standard place for data is .local/share under HOME, so the absence
    // of .local shows that nothing was written there.
    EXPECT_FALSE(fs::exists(home / ".local")) << "a headless run wrote into the player's data folder";

    // With no display the game says so and plays the demo; its pictures replace the last demo's.
    fs::path demo = home / ".cache" / "whirlwood" / "demo";
    fs::create_directories(demo);
    // This picture is planted so that the demo has something old to clear away.
    std::ofstream(demo / "old.png") << "an earlier demo's picture";
    auto shown = run("--seconds 3");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.err.find("headless demo"), std::string::npos) << shown.err;
    EXPECT_NE(shown.err.find(demo.string()), std::string::npos) << shown.err;
    EXPECT_FALSE(fs::exists(demo / "old.png"));
    EXPECT_TRUE(fs::exists(demo / "end.png"));
    EXPECT_FALSE(fs::exists(home / ".local")) << "the demo wrote into the player's data folder";
    fs::remove_all(dir);
}

// A stage comes up under the black cover, its states announced before the cover fades away:
// each state's picture shows the play the player sees, and taking the pictures changes nothing
// else in the trace.
TEST(HeadlessRun, EveryStatesPictureShowsThePlayNotTheCover) {
    fs::path dir = Scratch("state-pictures");
    fs::path pictures = dir / "pictures";
    // Both runs differ only in their names and in the picture options, so any other difference
    // between the traces comes from taking the pictures.
    auto run = [&](const std::string& name, const std::string& more) {
        return RunGame("--seconds 6 --bot perfect --data-dir " + (dir / name).string() + " --trace " +
                           (dir / (name + ".jsonl")).string() + more,
                       dir);
    };
    auto shot = run("shot", " --screenshot-every-state --screenshot-dir " + pictures.string());
    ASSERT_EQ(shot.exitCode, 0) << shot.err;
    auto plain = run("plain", "");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;

    // Drops the lines that report a picture and keeps the rest in order. Each kept line gets its
    // newline back, since getline removes it and the result is compared with a whole file.
    auto withoutPictures = [](const std::string& trace) {
        std::istringstream in(trace);
        std::string kept;
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"event\":\"screenshot\"") == std::string::npos) kept += line + "\n";
        }
        return kept;
    };
    EXPECT_EQ(withoutPictures(ReadFile(dir / "shot.jsonl")), ReadFile(dir / "plain.jsonl"));

    // The second stage's states, announced as it comes up black, are among the pictures.
    int states = 0;
    bool secondStage = false;
    for (const auto& entry : fs::directory_iterator(pictures)) {
        const std::string name = entry.path().filename().string();
        // The picture of the run's end belongs to no state, so it must not add to the count.
        if (name == "end.png") continue;
        ++states;
        // Names that start with 000000- belong to the very start, so a Prepare picture with
        // another number comes from a later stage.
        if (name.rfind("000000-", 0) != 0 && name.find("-Prepare") != std::string::npos) secondStage = true;
        engine::Image picture = engine::Image::FromPng(entry.path());
        // Stops at a picture that could not be read, which also keeps the division below from
        // having zero pixels under it.
        ASSERT_FALSE(picture.Empty()) << name;
        auto rgba = picture.Rgba();
        size_t dark = 0;
        // Four bytes make a pixel, and its alpha is left out. A pixel counts as dark only when all
        // three colours are under 12: 11, 11, 11 does, 40, 11, 11 does not.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            if (rgba[i] < 12 && rgba[i + 1] < 12 && rgba[i + 2] < 12) ++dark;
        }
        // The wood behind the target is dark, but not black; under the cover nearly all is.
        EXPECT_LT(static_cast<double>(dark) / static_cast<double>(rgba.size() / 4), 0.5) << name;
    }
    // An empty folder would pass the loop without a single check, so a least number of pictures is
    // asked for.
    EXPECT_GE(states, 5);
    EXPECT_TRUE(secondStage);
    fs::remove_all(dir);
}
