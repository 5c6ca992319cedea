#include "game/services/ProgressSaver.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"

#include "game/run/GameManager.h"

#include "support/GameHarness.h"

namespace {

// What a crash right now would leave: the store as it stands on the disk.
int OnDisk(GameHarness& h, const char* key) {
    engine::PreferenceStore disk(h.DataFolder() / "preferences.txt");
    disk.Load();
    return disk.GetInt(key, -1);
}

}  // namespace

// A crash costs at most the stage being played: the progress reaches the disk in the frame
// after a stage ends and after a run is lost, without waiting for the app to quit.
TEST(ProgressSaver, AFinishedStageAndALostRunReachTheDiskAtOnce) {
    GameHarness h;
    h.Start();
    h.Frames(1);
    EXPECT_EQ(OnDisk(h, "HIGHESTSTATE"), -1);  // nothing saved yet

    h.FinishAndReload();  // stage 1 done
    EXPECT_EQ(OnDisk(h, "HIGHESTSTATE"), 1);
    EXPECT_EQ(OnDisk(h, "BOSS_SAVED_STATE"), 3);
    h.FinishAndReload();  // stage 2 is a save point
    EXPECT_EQ(OnDisk(h, "STATE_SAVED_POINT"), 2);
    EXPECT_EQ(OnDisk(h, "HIGHESTSTATE"), 2);

    size_t savesBefore = h.Lines("save").size();
    auto* run = VarnelGames::GameManager::Instance();
    ASSERT_NE(run, nullptr);
    h.Prefs().SetInt("VARNEL_COINS", 12);  // anything written during the run goes too
    run->GameOver();
    EXPECT_EQ(OnDisk(h, "VARNEL_COINS"), -1);  // the save waits for the next frame...
    h.Frames(1);
    EXPECT_EQ(OnDisk(h, "VARNEL_COINS"), 12);  // ... and is on the disk after it
    EXPECT_EQ(h.Lines("save").size(), savesBefore + 1);
}
