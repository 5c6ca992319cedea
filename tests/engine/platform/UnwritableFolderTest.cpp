// The preference store in a folder that cannot be written: missing, read-only, on a full disk;
// at the start and in the middle of a run. Play goes on from memory, one line tells of it, and
// the next save once the folder can be written again keeps everything.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"

#include "PlatformTestFolder.h"
#include "platform/WholeFile.h"
#include "support/IsolatedMounts.h"

using engine::PreferenceStore;
using engine::WholeFile;
namespace fs = std::filesystem;
using isolated_mounts::Checks;

namespace {

size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Saves with standard error captured; answers whether it landed.
bool SaveCapturing(PreferenceStore& store, std::string& errors) {
    testing::internal::CaptureStderr();
    const bool saved = store.Save();
    errors += testing::internal::GetCapturedStderr();
    return saved;
}

// What a fresh start finds in the file.
int32_t OnDisk(const fs::path& file, const char* key) {
    PreferenceStore reread(file);
    reread.Load();
    return reread.GetInt(key, -1);
}

// A run of play on a store whose folder fails mid-run, through `block`, and comes back through
// `unblock`: the failed saves tell one line naming `because`, leave the last good file as it
// was, and the first save after the folder is back holds all the progress.
void FailsThenRecovers(Checks& check, const fs::path& folder, const std::function<bool()>& block,
                       const std::function<bool()>& unblock, const std::string& because) {
    const fs::path file = folder / "prefs.txt";
    PreferenceStore store(file);
    store.SetInt("VARNEL_COINS", 10);
    store.SetInt("RED FANG", 1);
    std::string errors;
    check.That(SaveCapturing(store, errors), "the first save, before the trouble, failed: " + errors);
    check.That(block(), "the folder could not be made to fail");

    store.SetInt("VARNEL_COINS", 25);
    check.That(!SaveCapturing(store, errors), "a save into the failing folder said it landed");
    store.SetInt("JESTER", 1);
    check.That(!SaveCapturing(store, errors), "the second save into the failing folder said it landed");
    check.That(Lines(errors) == 1, "not one line for two failed saves: " + errors);
    check.That(errors.find(because) != std::string::npos,
               "the line does not say '" + because + "': " + errors);
    check.That(store.LastSaveFailed() && store.HasUnsavedChanges(),
               "the store forgot that it is not on disk");
    check.That(OnDisk(file, "VARNEL_COINS") == 10, "the last good file was touched by the failed saves");
    bool temporaryLeft = false;
    for (const auto& entry : fs::directory_iterator(folder))
        temporaryLeft |= WholeFile::IsTemporary(entry.path());
    check.That(!temporaryLeft, "a failed save left its temporary file");

    check.That(unblock(), "the folder could not be made writable again");
    errors.clear();
    check.That(SaveCapturing(store, errors), "the save after the folder came back failed: " + errors);
    check.That(errors.empty(), "the save that landed said something: " + errors);
    check.That(!store.LastSaveFailed() && !store.HasUnsavedChanges(), "the store still thinks it is unsaved");
    check.That(
        OnDisk(file, "VARNEL_COINS") == 25 && OnDisk(file, "JESTER") == 1 && OnDisk(file, "RED FANG") == 1,
        "progress made while the folder failed was lost");
}

}  // namespace

TEST(UnwritableFolder, AFullDiskMidRunFailsWithOneLineAndTheSaveAfterRoomIsMadeKeepsEverything) {
    PlatformTestFolder folder;
    RUN_WITH_ISOLATED_MOUNTS([&](Checks& check) {
        std::string error;
        if (!isolated_mounts::MountTmpfs(folder.Path(), 64 * 1024, error)) return check.That(false, error);
        FailsThenRecovers(
            check, folder.Path(), [&] { return isolated_mounts::FillUp(folder.Path(), "filler"); },
            [&] { return fs::remove(folder / "filler"); }, "No space left on device");
    });
}

TEST(UnwritableFolder, AFolderMadeReadOnlyMidRunFailsWithOneLineAndTheSaveAfterItKeepsEverything) {
    PlatformTestFolder folder;
    RUN_WITH_ISOLATED_MOUNTS([&](Checks& check) {
        std::string error;
        if (!isolated_mounts::MountTmpfs(folder.Path(), 1024 * 1024, error)) return check.That(false, error);
        FailsThenRecovers(
            check, folder.Path(), [&] { return isolated_mounts::SetReadOnly(folder.Path(), true, error); },
            [&] { return isolated_mounts::SetReadOnly(folder.Path(), false, error); },
            "Read-only file system");
    });
}

TEST(UnwritableFolder, AReadOnlyFolderAtTheStartStillLoadsWhatIsThereAndSavesOnceWritable) {
    PlatformTestFolder folder;
    RUN_WITH_ISOLATED_MOUNTS([&](Checks& check) {
        std::string error;
        if (!isolated_mounts::MountTmpfs(folder.Path(), 1024 * 1024, error)) return check.That(false, error);
        const fs::path file = folder / "prefs.txt";
        {
            PreferenceStore earlier(file);
            earlier.SetInt("HIGHESTSTATE", 12);
            check.That(earlier.Save(), "the earlier run could not save");
        }
        if (!isolated_mounts::SetReadOnly(folder.Path(), true, error)) return check.That(false, error);
        PreferenceStore store(file);
        check.That(store.Load() == PreferenceStore::Source::File, "a read-only folder's store did not load");
        check.That(store.GetInt("HIGHESTSTATE") == 12, "the record of the earlier run is not there");
        store.SetInt("HIGHESTSTATE", 13);
        std::string errors;
        check.That(!SaveCapturing(store, errors), "a save into a read-only folder said it landed");
        check.That(Lines(errors) == 1, "not one line: " + errors);
        if (!isolated_mounts::SetReadOnly(folder.Path(), false, error)) return check.That(false, error);
        check.That(store.Save(), "the save once the folder is writable failed");
        check.That(OnDisk(file, "HIGHESTSTATE") == 13, "the new record was lost");
    });
}

// A folder deleted while the game runs, or one that could not be made at the start: the next save
// makes it, as the start would have.
TEST(UnwritableFolder, ASaveMakesTheFolderWhenItIsMissing) {
    PlatformTestFolder root;
    const fs::path file = root / "gone" / "deeper" / "prefs.txt";
    PreferenceStore store(file);
    store.SetInt("VARNEL_COINS", 3);
    ASSERT_TRUE(store.Save());
    fs::remove_all(root / "gone");
    store.SetInt("VARNEL_COINS", 4);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(OnDisk(file, "VARNEL_COINS"), 4);
}

// The app has told the player at the start that the folder cannot be written: the failed saves
// after it say nothing more, until one lands; a later run of failures is told again.
TEST(UnwritableFolder, AFailureAlreadyReportedKeepsTheFailedSavesQuietUntilOneLands) {
    PlatformTestFolder root;
    { std::ofstream(root / "blocked") << "a file where the folder should be"; }
    const fs::path file = root / "blocked" / "data" / "prefs.txt";
    PreferenceStore store(file);
    store.FailureAlreadyReported();
    store.SetInt("VARNEL_COINS", 7);
    std::string errors;
    EXPECT_FALSE(SaveCapturing(store, errors));
    EXPECT_FALSE(SaveCapturing(store, errors));
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(store.LastSaveFailed());

    fs::remove(root / "blocked");
    EXPECT_TRUE(SaveCapturing(store, errors));
    EXPECT_EQ(errors, "");
    EXPECT_EQ(OnDisk(file, "VARNEL_COINS"), 7);

    fs::remove_all(root / "blocked");
    { std::ofstream(root / "blocked") << "blocked again"; }
    EXPECT_FALSE(SaveCapturing(store, errors));
    EXPECT_FALSE(SaveCapturing(store, errors));
    EXPECT_EQ(Lines(errors), 1u) << errors;
}
