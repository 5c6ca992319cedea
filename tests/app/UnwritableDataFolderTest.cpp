// The whole game on a data folder that cannot be written, at the start or from the middle of a
// run: it plays on with one line on standard error, keeps the progress in memory, and the first
// save once the folder is writable again holds all of it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/platform/PreferenceStore.h"

#include "app/GameSession.h"
#include "app/RunDriver.h"
#include "support/GameProcess.h"
#include "support/IsolatedMounts.h"

namespace fs = std::filesystem;
using isolated_mounts::Checks;

namespace {

// A headless run played by the perfect bot on `folder`, frame by frame, as the headless runner
// plays it (the driver retries failed saves after frames).
class BotRun {
public:
    explicit BotRun(const fs::path& folder) {
        whirlwood::RunOptions options;
        options.headless = true;
        options.bot = "perfect";
        options.dataDir = folder.string();
        driver_.Prepare(options);
        whirlwood::SessionOptions so;
        so.dataDir = folder;
        so.drawEveryFrame = false;
        int exitCode = 0;
        session_ = whirlwood::GameSession::Open(std::move(so), engine::Clock::Simulated(1, 0), exitCode);
        if (!session_) return;
        driver_.Attach(*session_);
        session_->Engine().Trace().SetObserver([this](const std::string& line) {
            if (line.find("\"event\":\"save\"") != std::string::npos) ++saves_;
        });
        session_->Begin();
    }

    bool Open() const { return session_ != nullptr; }
    // Plays until `saves` more saves have landed or `frames` have passed; whether they landed.
    bool PlayUntilSaved(int saves, int frames) {
        const int wanted = saves_ + saves;
        for (int i = 0; i < frames && saves_ < wanted; ++i) Frame();
        return saves_ >= wanted;
    }
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    engine::PreferenceStore& Prefs() { return session_->Prefs(); }

private:
    void Frame() {
        driver_.BeforeFrame();
        const uint64_t frame = session_->Engine().FrameCount();
        session_->Engine().RunFrame(engine::Engine::kFixedDeltaTime);
        driver_.AfterFrame(frame);
    }

    whirlwood::RunDriver driver_;
    std::unique_ptr<whirlwood::GameSession> session_;
    int saves_ = 0;
};

size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Whether the store on disk is exactly what the game holds in memory.
bool OnDiskAsInMemory(const fs::path& folder, engine::PreferenceStore& memory) {
    engine::PreferenceStore disk(folder / "preferences.txt");
    return disk.Load() == engine::PreferenceStore::Source::File && disk.AllEntries() == memory.AllEntries();
}

// Long enough for the perfect bot to finish a stage or two: a save is asked for at every end.
constexpr int kStageFrames = 60 * 30;
// Long enough for the driver to try a failed save again.
constexpr int kRetryFrames = 60 * static_cast<int>(whirlwood::RunDriver::kSaveRetrySeconds) + 2;

}  // namespace

TEST(UnwritableDataFolder, AReadOnlyFolderAtTheStartPlaysOnWithOneLineAndSavesEverythingOnceWritable) {
    fs::path folder = fs::temp_directory_path() / ("whirlwood-readonly-start-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    RUN_WITH_ISOLATED_MOUNTS([&](Checks& check) {
        std::string error;
        if (!isolated_mounts::MountTmpfs(folder, 1024 * 1024, error)) return check.That(false, error);
        {
            engine::PreferenceStore earlier(folder / "preferences.txt");
            earlier.SetInt("VARNEL_COINS", 40);
            earlier.SetInt("RED FANG", 1);
            check.That(earlier.Save(), "the earlier run could not save");
        }
        if (!isolated_mounts::SetReadOnly(folder, true, error)) return check.That(false, error);

        testing::internal::CaptureStderr();
        BotRun run(folder);
        if (!run.Open()) {
            check.That(false, "the game did not start: " + testing::internal::GetCapturedStderr());
            return;
        }
        check.That(run.Prefs().GetInt("RED FANG") == 1, "the earlier progress was not loaded");
        check.That(!run.PlayUntilSaved(1, kStageFrames), "a save landed in a read-only folder");
        check.That(run.Prefs().LastSaveFailed(), "no save was even tried while the bot played");
        check.That(run.Prefs().GetInt("VARNEL_COINS") > 40, "the bot gained no coins to keep");

        if (!isolated_mounts::SetReadOnly(folder, false, error)) return check.That(false, error);
        check.That(run.PlayUntilSaved(1, kRetryFrames), "no save landed once the folder was writable");
        const std::string errors = testing::internal::GetCapturedStderr();
        check.That(Lines(errors) == 1, "not one line for the whole run: " + errors);
        check.That(errors.find("progress cannot be saved for now") != std::string::npos &&
                       errors.find("Read-only file system") != std::string::npos,
                   "the line does not say what is wrong: " + errors);
        check.That(OnDiskAsInMemory(folder, run.Prefs()),
                   "the save after the folder came back lost progress");
    });
    fs::remove_all(folder);
}

TEST(UnwritableDataFolder, AFullDiskMidRunPlaysOnWithOneLineAndSavesEverythingOnceThereIsRoom) {
    fs::path folder = fs::temp_directory_path() / ("whirlwood-full-disk-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    RUN_WITH_ISOLATED_MOUNTS([&](Checks& check) {
        std::string error;
        if (!isolated_mounts::MountTmpfs(folder, 256 * 1024, error)) return check.That(false, error);
        testing::internal::CaptureStderr();
        BotRun run(folder);
        if (!run.Open()) {
            check.That(false, "the game did not start: " + testing::internal::GetCapturedStderr());
            return;
        }
        check.That(run.PlayUntilSaved(1, kStageFrames), "no save landed before the disk was full");
        check.That(isolated_mounts::FillUp(folder, "filler"), "the disk could not be filled");
        const int32_t coinsWhenFull = run.Prefs().GetInt("VARNEL_COINS");

        check.That(!run.PlayUntilSaved(1, kStageFrames), "a save landed on a full disk");
        check.That(run.Prefs().LastSaveFailed(), "no save was even tried while the bot played");
        check.That(run.Prefs().GetInt("VARNEL_COINS") > coinsWhenFull, "the bot gained no coins to keep");

        fs::remove(folder / "filler");
        check.That(run.PlayUntilSaved(1, kRetryFrames), "no save landed once there was room");
        const std::string errors = testing::internal::GetCapturedStderr();
        check.That(Lines(errors) == 1, "not one line for the whole run: " + errors);
        check.That(errors.find("No space left on device") != std::string::npos,
                   "the line does not say what is wrong: " + errors);
        check.That(OnDiskAsInMemory(folder, run.Prefs()), "the save after room was made lost progress");
    });
    fs::remove_all(folder);
}

// Only the cache cannot be made: the progress is saved as ever, and the line says what is wrong
// without claiming that it is not.
TEST(UnwritableDataFolder, ACacheFolderThatCannotBeMadeLeavesTheProgressAlone) {
    const fs::path dir = game_process::Scratch("cache", "blocked");
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "cache") << "a file where the cache folder should be";
    const auto r = game_process::Run(
        "", "--headless --frames 120 --bot perfect --data-dir " + (dir / "data").string(), dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find("cache folder"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("progress cannot be saved"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir / "data" / "preferences.txt"));
    fs::remove_all(dir);
}
