#include "app/RunDriver.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"

#include "support/GameProcess.h"
#include "support/IsolatedMounts.h"

// A run of S seconds plays the frames that start before S: frame k starts at k / 60 s.
TEST(RunDriver, ASecondsLimitCountsTheFramesThatStartBeforeIt) {
    struct Row {
        double seconds;
        uint64_t frames;
    };
    for (const Row& row : {Row{0.5, 30}, Row{0.1, 6}, Row{1.0 / 60.0, 1}, Row{0.0001, 1}, Row{1.0 / 3.0, 20},
                           Row{5.0, 300}, Row{280000.0, 16800000}, Row{1e9, 60000000000ULL}}) {
        EXPECT_EQ(whirlwood::RunDriver::FramesBefore(row.seconds), row.frames) << row.seconds;
    }
}

// A data folder that cannot be written stops nothing; the progress is saved once it can be.
TEST(RunDriver, ProgressThatCouldNotBeSavedIsSavedOnceTheFolderCanBeWritten) {
    auto scratch = std::filesystem::temp_directory_path() / ("whirlwood-retry-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::ofstream(scratch / "blocked") << "a file where the data folder should be";
    auto folder = scratch / "blocked" / "data";

    whirlwood::RunOptions options;
    options.headless = true;
    options.dataDir = folder.string();
    whirlwood::RunDriver driver;
    ASSERT_EQ(driver.Prepare(options), 0);
    whirlwood::SessionOptions so;
    so.dataDir = folder;
    so.drawEveryFrame = false;
    int exitCode = 0;
    testing::internal::CaptureStderr();
    auto session = whirlwood::GameSession::Open(std::move(so), engine::Clock::Simulated(1, 0), exitCode);
    ASSERT_TRUE(session);
    ASSERT_EQ(driver.Attach(*session), 0);
    std::vector<std::string> saves;
    session->Engine().Trace().SetObserver([&](const std::string& line) {
        if (line.find("\"event\":\"save\"") != std::string::npos) saves.push_back(line);
    });
    session->Begin();
    session->Prefs().SetInt("HIGHESTSTATE", 7);
    EXPECT_FALSE(session->Prefs().Save());
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            driver.BeforeFrame();
            uint64_t frame = session->Engine().FrameCount();
            session->Engine().RunFrame(engine::Engine::kFixedDeltaTime);
            driver.AfterFrame(frame);
        }
    };
    run(600);  // retries fail quietly while the folder is blocked
    EXPECT_TRUE(saves.empty());
    // The way to the folder is free again; the retry makes the folder itself.
    std::filesystem::remove(scratch / "blocked");
    std::filesystem::create_directories(scratch / "blocked");
    run(60 * static_cast<int>(whirlwood::RunDriver::kSaveRetrySeconds) + 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(saves.size(), 1u);
    engine::PreferenceStore reread(folder / "preferences.txt");
    reread.Load();
    EXPECT_EQ(reread.GetInt("HIGHESTSTATE", 0), 7);
    // One line at the start; the failed saves and the quiet retries add none.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("progress cannot be saved for now"), std::string::npos) << err;
    session.reset();
    std::filesystem::remove_all(scratch);
}

// Pictures asked for that cannot be written are a failed run, however the folder stops them: one
// line on standard error for the whole run, whatever the number of pictures lost, and exit code 4.
TEST(RunDriver, PicturesThatCannotBeWrittenEndTheRunWithCodeFour) {
    const auto scratch = game_process::Scratch("screenshot-dir", "unwritable");
    std::ofstream(scratch / "afile") << "a file where a folder should be";
    std::filesystem::create_directories(scratch / "readonly");
    std::filesystem::create_directories(scratch / "data");
    RUN_WITH_ISOLATED_MOUNTS([&](isolated_mounts::Checks& check) {
        std::string error;
        const auto readOnly = scratch / "readonly";
        if (!isolated_mounts::MountTmpfs(readOnly, 64 * 1024, error) ||
            !isolated_mounts::SetReadOnly(readOnly, true, error)) {
            return check.That(false, error);
        }
        struct Row {
            std::string dir;
            std::string extra;
            int exitCode;
            int lines;
        };
        const std::string run =
            "--headless --seconds 3 --bot perfect --data-dir " + (scratch / "data").string();
        for (const Row& row :
             {Row{(scratch / "writable").string(), "", 0, 0},
              Row{(scratch / "writable-states").string(), "--screenshot-every-state", 0, 0},
              Row{readOnly.string(), "", 4, 1}, Row{readOnly.string(), "--screenshot-every-state", 4, 1},
              Row{(readOnly / "new").string(), "", 4, 1},
              Row{(scratch / "afile" / "sub").string(), "", 4, 1}}) {
            const auto result =
                game_process::Run("", run + " --screenshot-dir " + row.dir + " " + row.extra, scratch);
            const std::string what = row.dir + " " + row.extra + ": ";
            check.That(result.exitCode == row.exitCode,
                       what + "exit code " + std::to_string(result.exitCode) + ", " + result.err);
            check.That(std::count(result.err.begin(), result.err.end(), '\n') == row.lines,
                       what + "not " + std::to_string(row.lines) + " lines: " + result.err);
            check.That(row.lines == 0 || result.err.find(row.dir) != std::string::npos,
                       what + "the line does not name the folder: " + result.err);
        }
        check.That(std::filesystem::exists(scratch / "writable" / "end.png"),
                   "no picture in a writable folder");
    });
    std::filesystem::remove_all(scratch);
}
