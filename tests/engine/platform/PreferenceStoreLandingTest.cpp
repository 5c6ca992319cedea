#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"

#include "PlatformTestFolder.h"
#include "platform/FlushQueue.h"

using engine::FlushQueue;
using engine::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// A store on a storage that keeps what is written only when its flush ends, as a browser's
// IndexedDB does; the test ends the flushes.
struct Deferred {
    PlatformTestFolder folder;
    int flushes = 0;
    FlushQueue queue{[this] { ++flushes; }};
    PreferenceStore store{folder / "prefs.txt"};
    int landed = 0;

    Deferred() {
        store.SetFlush([this](const fs::path&, FlushQueue::Done done) { queue.Request(std::move(done)); });
        store.SetOnSaved([this] { ++landed; });
    }
};

}  // namespace

TEST(PreferenceStoreLanding, ASaveLandsOnlyOnceTheStorageHasKeptIt) {
    Deferred d;
    d.store.SetInt("stage", 4);
    ASSERT_TRUE(d.store.Save()) << "written, and on its way";
    EXPECT_EQ(d.flushes, 1);
    EXPECT_EQ(d.landed, 0);
    EXPECT_TRUE(d.store.HasUnsavedChanges()) << "not kept yet";

    d.queue.Finished(true, "");
    EXPECT_EQ(d.landed, 1);
    EXPECT_FALSE(d.store.HasUnsavedChanges());
    EXPECT_FALSE(d.store.LastSaveFailed());
}

TEST(PreferenceStoreLanding, ASaveTheStorageDoesNotKeepFailsWithOneLineUntilOneLands) {
    Deferred d;
    d.store.SetInt("stage", 4);
    ASSERT_TRUE(d.store.Save());
    testing::internal::CaptureStderr();
    d.queue.Finished(false, "QuotaExceededError: the quota has been exceeded");
    d.store.Save();
    d.queue.Finished(false, "QuotaExceededError: the quota has been exceeded");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(d.landed, 0);
    EXPECT_TRUE(d.store.LastSaveFailed());
    EXPECT_TRUE(d.store.HasUnsavedChanges());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("QuotaExceededError"), std::string::npos) << said;

    d.store.Save();
    d.queue.Finished(true, "");
    EXPECT_EQ(d.landed, 1);
    EXPECT_FALSE(d.store.LastSaveFailed());
    EXPECT_FALSE(d.store.HasUnsavedChanges());
}

// A background save and an ordinary one in flight together: both land, oldest first, and the
// store knows after the first that the newer changes are not kept yet.
TEST(PreferenceStoreLanding, SavesInFlightTogetherLandInTheirOrderAndNoneIsLost) {
    Deferred d;
    d.store.SetBackgroundSaving(true);
    d.store.SetInt("coins", 10);
    d.store.SaveInBackground();
    d.store.SetInt("coins", 11);
    ASSERT_TRUE(d.store.Save());  // collects the background save first, whose flush starts
    EXPECT_EQ(d.flushes, 1);
    EXPECT_EQ(d.landed, 0);

    d.queue.Finished(true, "");
    EXPECT_EQ(d.landed, 1);
    EXPECT_TRUE(d.store.HasUnsavedChanges()) << "11 is not kept yet";
    EXPECT_EQ(d.flushes, 2);

    d.queue.Finished(true, "");
    EXPECT_EQ(d.landed, 2);
    EXPECT_FALSE(d.store.HasUnsavedChanges());
    d.store.SetBackgroundSaving(false);
    PreferenceStore disk(d.folder / "prefs.txt");
    disk.Load();
    EXPECT_EQ(disk.GetInt("coins"), 11);
}

// A page's run can end with a flush still running; its end finds no store to tell.
TEST(PreferenceStoreLanding, AFlushThatEndsAfterTheStoreIsGoneTellsNobody) {
    PlatformTestFolder folder;
    int flushes = 0;
    FlushQueue queue([&flushes] { ++flushes; });
    int landed = 0;
    {
        PreferenceStore store(folder / "prefs.txt");
        store.SetFlush([&queue](const fs::path&, FlushQueue::Done done) { queue.Request(std::move(done)); });
        store.SetOnSaved([&landed] { ++landed; });
        store.SetInt("stage", 2);
        ASSERT_TRUE(store.Save());
    }
    queue.Finished(true, "");
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(landed, 0);
}

// On the desktop the storage has kept a save as it is written: Save() is landed as it returns.
TEST(PreferenceStoreLanding, OnTheDesktopASaveHasLandedWhenSaveReturns) {
    PlatformTestFolder folder;
    PreferenceStore store(folder / "prefs.txt");
    int landed = 0;
    store.SetOnSaved([&landed] { ++landed; });
    store.SetInt("stage", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(store.HasUnsavedChanges());
}
