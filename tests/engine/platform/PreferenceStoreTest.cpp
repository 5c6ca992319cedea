/*
 * Exercises a store of integers and strings kept in a text file that ends in a checksum line. Many
 * tests save two versions, so that the file holds 2 and the backup 1, then disturb one of the
 * files, load or save, and compare the version, the folder's listing and the captured standard
 * error. A store answers from memory, so what is on the disk is checked by loading a second store
 * on the same path. The later tests cover saves in the background, temporaries left by a crash,
 * and files too large to read.
 */
#include "engine/platform/PreferenceStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "PlatformTestFolder.h"
#include "platform/WholeFile.h"
#include "support/BoundedChild.h"

using engine::PreferenceFormat;
using engine::PreferenceStore;
using engine::WholeFile;
namespace fs = std::filesystem;
using Source = PreferenceStore::Source;

namespace {

// Binary mode keeps every byte as it is. A file that cannot be opened reads as "", so where the
// difference matters existence is checked separately. Opening a named pipe this way would wait for
// a writer.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content and closes the file at the end of the statement.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Lists names of every type, links and pipes included, without entering subfolders. Comparing the
// whole set finds any leftover, whatever it is called.
std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// mkfifo fails on a name that is taken, so whatever stands there goes first. The removal's own
// error can be ignored because mkfifo then reports the name as taken. A failed ASSERT leaves only
// this helper, not the test that called it.
void MakeFifo(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

// stat follows links, so for a symbolic link this is the inode of its target. On failure the test
// is marked failed and the zeroed struct gives 0.
ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// Counts line breaks, so a last line without one is not counted. The tests use it to hold messages
// to one complete line each.
size_t LineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Two saves: the file holds "version" 2 and the backup holds "version" 1.
void SaveTwoVersions(const fs::path& file) {
    // The store is not loaded first, so each call writes exactly these two keys, whatever the file
    // held before. Other tests rely on this to restore a known state.
    PreferenceStore store(file);
    store.SetInt("version", 1);
    store.SetString("name", "first");
    ASSERT_TRUE(store.Save());
    // "name" is left alone, so it is in both the file and the backup.
    store.SetInt("version", 2);
    // This save finds the version 1 file in place and keeps it as the backup.
    ASSERT_TRUE(store.Save());
}

// Loads with standard error captured.
std::string LoadCapturingErrors(PreferenceStore& store, Source& source) {
    // The text is the return value, so where the content came from goes out through the parameter.
    testing::internal::CaptureStderr();
    source = store.Load();
    return testing::internal::GetCapturedStderr();
}

// Strings that could be confused with the file's own syntax: separators, line breaks, text that
// looks like an escape, bytes that are not UTF-8, and a last one that imitates an entry followed
// by a checksum line. The one with a NUL gives its length, 8, because a string built from the
// pointer alone would stop after "nul".
const std::string awkward[] = {
    "",
    "plain",
    "with=equals=",
    "=",
    "new\nline",
    "\r\n",
    "tab\there",
    "back\\slash\\",
    "\\n is not a newline",
    "\\x41",
    "  spaced  ",
    "Zoë 名前 🗡",
    std::string("nul\0byte", 8),
    "\x01\x1f\x7f",
    "\x80\xff\xfe not UTF-8",
    "i fake=1\ncrc32 00000000",
};

}  // namespace

TEST(PreferenceStore, RoundTripsAwkwardKeysAndValues) {
    PlatformTestFolder folder;
    const fs::path file = folder / "prefs.txt";
    const int32_t numbers[] = {0, 1, -1, INT32_MIN, INT32_MAX, 12345};
    {
        PreferenceStore store(file);
        for (size_t i = 0; i < std::size(awkward); ++i) {
            // Each string serves once as a key and once as a value: the key at i gets the string
            // at i + 1, and the last key gets the first string.
            store.SetString(awkward[i], awkward[(i + 1) % std::size(awkward)]);
            // The "int:" prefix keeps these keys apart from the string keys. Without it the
            // integer would replace the string, since a key holds one type.
            store.SetInt("int:" + awkward[i], numbers[i % std::size(numbers)]);
        }
        ASSERT_TRUE(store.Save());
    }
    // A second store on the same path has only the file to go by, so the values below did pass
    // through the disk.
    PreferenceStore loaded(file);
    ASSERT_EQ(loaded.Load(), Source::File);
    for (size_t i = 0; i < std::size(awkward); ++i) {
        SCOPED_TRACE(testing::PrintToString(awkward[i]));
        EXPECT_TRUE(loaded.HasKey(awkward[i]));
        // "missing" and 777 are not among the saved values, so a lost entry cannot pass for a kept
        // one.
        EXPECT_EQ(loaded.GetString(awkward[i], "missing"), awkward[(i + 1) % std::size(awkward)]);
        EXPECT_EQ(loaded.GetInt("int:" + awkward[i], 777), numbers[i % std::size(numbers)]);
    }
}

TEST(PreferenceStore, AKeyHoldsOneTypeAndTheOtherReadsAsDefault) {
    // This test neither loads nor saves, so the path is only a placeholder.
    PreferenceStore store(fs::path("unused"));
    store.SetString("k", "text");
    // Asking for the other type gives the caller's default and leaves the entry as it is, as the
    // next line shows.
    EXPECT_EQ(store.GetInt("k", 42), 42);
    EXPECT_EQ(store.GetString("k"), "text");
    // Setting the other type replaces the string; the two are not kept side by side.
    store.SetInt("k", 5);
    EXPECT_EQ(store.GetString("k", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("k"), 5);
    EXPECT_EQ(store.GetInt("absent", -3), -3);
    EXPECT_EQ(store.GetString("absent", "dflt"), "dflt");

    store.SetInt("other", 1);
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_TRUE(store.HasKey("other"));
    // Deleting a key that does not exist is allowed and does nothing to the others.
    store.DeleteKey("never there");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("other"));
}

TEST(PreferenceStore, WritesAreSeenAtOnceButReachTheDiskOnlyOnSave) {
    PlatformTestFolder folder;
    const fs::path file = folder / "prefs.txt";
    PreferenceStore store(file);
    int saves = 0;
    // The callback counts saves that have completed; setting a value must not trigger it.
    store.SetOnSaved([&saves] { ++saves; });

    store.SetInt("coins", 10);
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(saves, 0);

    ASSERT_TRUE(store.Save());
    EXPECT_EQ(saves, 1);
    store.SetInt("coins", 11);
    // Even deleting everything stays in memory until a save, so the second store still reads 10.
    store.DeleteAll();
    PreferenceStore other(file);
    other.Load();
    EXPECT_EQ(other.GetInt("coins"), 10);
}

TEST(PreferenceStore, SaveIsAtomicLeavesNoTemporaryFileAndKeepsThePreviousAsBackup) {
    PlatformTestFolder folder;
    const fs::path file = folder / "prefs.txt";
    SaveTwoVersions(file);
    // The exact set of names shows that no temporary file is left beside the two.
    EXPECT_EQ(FileNames(folder.Path()), (std::set<std::string>{"prefs.txt", "prefs.txt.bak"}));

    PreferenceStore current(file);
    ASSERT_EQ(current.Load(), Source::File);
    EXPECT_EQ(current.GetInt("version"), 2);
    // The backup has the same format as the file, so an ordinary store can be opened on it.
    PreferenceStore backup(current.BackupFile());
    ASSERT_EQ(backup.Load(), Source::File);
    EXPECT_EQ(backup.GetInt("version"), 1);
    EXPECT_EQ(backup.GetString("name"), "first");
}

TEST(PreferenceStore, MissingFileIsAFirstStartWithoutMessage) {
    PlatformTestFolder folder;
    PreferenceStore store(folder / "prefs.txt");
    Source source{};
    EXPECT_EQ(LoadCapturingErrors(store, source), "");
    EXPECT_EQ(source, Source::Defaults);
    EXPECT_FALSE(store.HasKey("version"));
    // Loading creates nothing: the file first appears with the first save.
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

// Every kind of damage runs with and without a backup. The outcome must be the same apart from
// where the values come from: one message, the damaged thing moved aside intact, and the original
// name free again.
TEST(PreferenceStore, DamagedFileIsSetAsideReportedOnceAndTheBackupOrDefaultsUsed) {
    struct Damage {
        const char* name;
        std::function<void(const fs::path&)> apply;
    };
    const Damage damages[] = {
        {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 5); }},
        {"cut after the entries",
         [](const fs::path& f) {
             const std::string text = ReadText(f);
             // Cuts at the last "crc32", so the entries are whole and only the checksum line is
             // gone.
             WriteText(f, text.substr(0, text.rfind("crc32")));
         }},
        {"flipped byte",
         [](const fs::path& f) {
             std::string text = ReadText(f);
             // "version=" has 8 characters, so this is the digit after it. Flipping the lowest bit
             // turns '2' into '3', which is still a well-formed entry; only the checksum can tell.
             text[text.find("version=") + 8] ^= 0x01;
             WriteText(f, text);
         }},
        {"garbage", [](const fs::path& f) { WriteText(f, std::string("\x89PNG\r\n\x1a\n\0\0garbage", 17)); }},
        {"empty", [](const fs::path& f) { WriteText(f, ""); }},
        {"newer version",
         [](const fs::path& f) {
             // The checksum written below is the right one for this body, so the version number in
             // the first line is the only reason to refuse it.
             const std::string body = "whirlwood-preferences 2\ni version=9\n";
             // Eight hexadecimal digits and the closing NUL.
             char checksum[9];
             std::snprintf(checksum, sizeof checksum, "%08x",
                           static_cast<unsigned>(PreferenceFormat::Crc32(body)));
             WriteText(f, body + "crc32 " + checksum + "\n");
         }},
        {"folder in its place",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
             // Content inside the folder shows later that it was moved as a whole and not emptied
             // or recreated.
             WriteText(f / "inside", "kept");
         }},
        // Opening a named pipe to read waits for a writer: the start would hang.
        {"named pipe in its place", [](const fs::path& f) { MakeFifo(f); }},
    };
    for (const Damage& damage : damages) {
        for (const bool withBackup : {true, false}) {
            SCOPED_TRACE(std::string(damage.name) + (withBackup ? ", with backup" : ", without backup"));
            PlatformTestFolder folder;
            const fs::path file = folder / "prefs.txt";
            // The backup must be made before the damage: it holds version 1, the file version 2,
            // so the value loaded tells which of them was used.
            SaveTwoVersions(file);
            PreferenceStore store(file);
            if (!withBackup) {
                fs::remove(store.BackupFile());
            }
            damage.apply(file);
            // The type is taken before the load moves the entry, and without opening it.
            const fs::file_type type = fs::symlink_status(file).type();
            // Only a regular file is read: reading the pipe would hang the test.
            const std::string damagedBytes = type == fs::file_type::regular ? ReadText(file) : "";

            Source source{};
            const std::string errors = LoadCapturingErrors(store, source);

            const fs::path aside = folder / "prefs.txt.damaged-1";
            // One line has to carry everything: which file was damaged, where it went, and what
            // was used in its place.
            EXPECT_EQ(LineCount(errors), 1u) << errors;
            EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;
            EXPECT_NE(errors.find(aside.string()), std::string::npos) << errors;
            EXPECT_NE(errors.find(withBackup ? "backup" : "defaults"), std::string::npos) << errors;
            EXPECT_EQ(source, withBackup ? Source::Backup : Source::Defaults);
            // -1 is never saved here, so it can only come from the default.
            EXPECT_EQ(store.GetInt("version", -1), withBackup ? 1 : -1);
            EXPECT_FALSE(fs::exists(file));
            // The same type under the new name shows that the thing itself was moved.
            // symlink_status looks without opening, which a pipe needs.
            EXPECT_EQ(fs::symlink_status(aside).type(), type);
            if (type == fs::file_type::directory) {
                EXPECT_EQ(ReadText(aside / "inside"), "kept");
            } else if (type == fs::file_type::regular) {
                EXPECT_EQ(ReadText(aside), damagedBytes);
            }
        }
    }
}

TEST(PreferenceStore, EachDamagedLoadPicksANewAsideName) {
    PlatformTestFolder folder;
    const fs::path file = folder / "prefs.txt";
    WriteText(file, "first garbage");
    // Takes the second name in advance. The first load then uses 1; the second finds 1 and 2 taken
    // and must go on to 3 without touching either.
    WriteText(folder / "prefs.txt.damaged-2", "someone else's");
    PreferenceStore store(file);
    Source source{};
    LoadCapturingErrors(store, source);
    // The first load moved the file away, so this creates a new one under the original name.
    WriteText(file, "second garbage");
    const std::string errors = LoadCapturingErrors(store, source);

    EXPECT_NE(errors.find("prefs.txt.damaged-3"), std::string::npos) << errors;
    EXPECT_EQ(ReadText(folder / "prefs.txt.damaged-1"), "first garbage");
    EXPECT_EQ(ReadText(folder / "prefs.txt.damaged-2"), "someone else's");
    EXPECT_EQ(ReadText(folder / "prefs.txt.damaged-3"), "second garbage");
}

TEST(PreferenceStore, DamagedFileAndBackupAreBothSetAsideAndDefaultsUsed) {
    PlatformTestFolder folder;
    const fs::path file = folder / "prefs.txt";
    SaveTwoVersions(file);
    PreferenceStore store(file);
    WriteText(file, "bad file");
    // With the backup damaged too there is nothing left to recover, so the defaults are used.
    WriteText(store.BackupFile(), "bad backup");
    Source source{};
    const std::string errors = LoadCapturingErrors(store, source);

    EXPECT_EQ(source, Source::Defaults);
    // One line for each of the two files, and each is numbered under its own name: both become
    // "damaged-1".
    EXPECT_EQ(LineCount(errors), 2u) << errors;
    EXPECT_EQ(ReadText(folder / "prefs.txt.damaged-1"), "bad file");
    EXPECT_EQ(ReadText(folder / "prefs.txt.bak.damaged-1"), "bad backup");
}

TEST(PreferenceStore, SavingAfterARecoveryKeepsTheGoodBackup) {
    PlatformTestFolder folder;
    const fs::path file = folder / "prefs.txt";
    SaveTwoVersions(file);
    WriteText(file, "garbage");
    PreferenceStore store(file);
    Source source{};
    LoadCapturingErrors(store, source);
    ASSERT_EQ(source, Source::Backup);
    // The damaged file is already set aside, so this save finds no old file to turn into a backup
    // and must leave the good one alone.
    store.SetInt("version", 3);
    ASSERT_TRUE(store.Save());

    PreferenceStore backup(store.BackupFile());
    backup.Load();
    // Still 1: losing the only good copy here would leave nothing to fall back on if the new file
    // were damaged.
    EXPECT_EQ(backup.GetInt("version"), 1);
    PreferenceStore current(file);
    current.Load();
    EXPECT_EQ(current.GetInt("version"), 3);
}

TEST(PreferenceStore, SaveSetsAsideAFileDamagedSinceLoadInsteadOfOverwritingIt) {
    PlatformTestFolder folder;
    const fs::path file = folder / "prefs.txt";
    SaveTwoVersions(file);
    PreferenceStore store(file);
    store.Load();
    // Changed after the load, so the store can learn of the damage only by looking at the file
    // again when it saves.
    WriteText(file, "damaged while running");
    store.SetInt("version", 3);

    testing::internal::CaptureStderr();
    const bool saved = store.Save();
    const std::string errors = testing::internal::GetCapturedStderr();

    // Finding the damage does not stop the save: the bad file moves aside and the new one takes
    // its name.
    EXPECT_TRUE(saved);
    EXPECT_EQ(LineCount(errors), 1u) << errors;
    EXPECT_EQ(ReadText(folder / "prefs.txt.damaged-1"), "damaged while running");
    PreferenceStore backup(store.BackupFile());
    backup.Load();
    EXPECT_EQ(backup.GetInt("version"), 1);  // the last good backup, not the damaged file
}

TEST(PreferenceStore, SaveIntoAnUnwritableFolderFailsWithOneLine) {
    // A regular file where the folder should be: root can write anywhere else.
    PlatformTestFolder folder;
    WriteText(folder / "notAFolder", "x");
    PreferenceStore store(folder / "notAFolder" / "prefs.txt");
    bool notified = false;
    store.SetOnSaved([&notified] { notified = true; });
    store.SetInt("coins", 5);

    testing::internal::CaptureStderr();
    const bool saved = store.Save();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(saved);
    // The callback stands for a completed save, so a failed one must not call it.
    EXPECT_FALSE(notified);
    EXPECT_EQ(LineCount(errors), 1u) << errors;
    EXPECT_NE(errors.find("cannot save"), std::string::npos) << errors;
    EXPECT_EQ(store.GetInt("coins"), 5);  // still there for a later try
    // The file in the way is not the store's to remove or replace.
    EXPECT_EQ(ReadText(folder / "notAFolder"), "x");
}

TEST(PreferenceStore, ANamedPipeInPlaceOfTheBackupIsSetAsideAtOnce) {
    PlatformTestFolder folder;
    const fs::path file = folder / "prefs.txt";
    SaveTwoVersions(file);
    PreferenceStore store(file);
    WriteText(file, "bad file");
    // The file is bad, so the load turns to the backup and meets the pipe there. An open that
    // waits for a writer would hang the test at this point.
    MakeFifo(store.BackupFile());
    Source source{};
    const std::string errors = LoadCapturingErrors(store, source);

    EXPECT_EQ(source, Source::Defaults);
    EXPECT_EQ(LineCount(errors), 2u) << errors;
    // The message says what was found, not just that the backup could not be used.
    EXPECT_NE(errors.find("named pipe"), std::string::npos) << errors;
    EXPECT_EQ(ReadText(folder / "prefs.txt.damaged-1"), "bad file");
    EXPECT_TRUE(fs::is_fifo(folder / "prefs.txt.bak.damaged-1"));
}

TEST(PreferenceStore, SavingPastANamedPipeNeverWaitsAndKeepsTheGoodCopies) {
    struct Case {
        const char* name;
        bool pipeIsTheFile;  // else the backup
    };
    for (const Case c : {Case{"pipe as the file", true}, Case{"pipe as the backup", false}}) {
        SCOPED_TRACE(c.name);
        PlatformTestFolder folder;
        const fs::path file = folder / "prefs.txt";
        SaveTwoVersions(file);
        PreferenceStore store(file);
        ASSERT_EQ(store.Load(), Source::File);
        // Planted after the load, so it is the save that meets the pipe.
        MakeFifo(c.pipeIsTheFile ? file : store.BackupFile());
        store.SetInt("version", 3);

        testing::internal::CaptureStderr();
        const bool saved = store.Save();
        const std::string errors = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(saved) << errors;
        PreferenceStore current(file);
        EXPECT_EQ(current.Load(), Source::File);
        EXPECT_EQ(current.GetInt("version"), 3);
        PreferenceStore backup(store.BackupFile());
        // Also shows that the backup is a readable file again, even where the pipe had taken its
        // place.
        EXPECT_EQ(backup.Load(), Source::File);
        // The pipe is set aside, never taken for the old file; a good file becomes the backup.
        EXPECT_EQ(backup.GetInt("version"), c.pipeIsTheFile ? 1 : 2);
        // A pipe at the backup's name is simply replaced by the old file, so nothing is set aside
        // and nothing is said. is_fifo answers false for a name that does not exist.
        EXPECT_EQ(fs::is_fifo(folder / "prefs.txt.damaged-1"), c.pipeIsTheFile);
        EXPECT_EQ(LineCount(errors), c.pipeIsTheFile ? 1u : 0u) << errors;
    }
}

TEST(PreferenceStore, TheBackupIsTheOldFileItselfNotACopy) {
    PlatformTestFolder folder;
    const fs::path file = folder / "prefs.txt";
    PreferenceStore store(file);
    store.SetInt("version", 1);
    ASSERT_TRUE(store.Save());
    // Remembers which file on the disk holds version 1, so that it can be recognised under its new
    // name.
    const ino_t old = InodeOf(file);
    store.SetInt("version", 2);
    ASSERT_TRUE(store.Save());

    // Same inode: no second copy was written, so a nearly full disk cannot stop the save.
    EXPECT_EQ(InodeOf(store.BackupFile()), old);
    // The new content went into a new file. Writing into the old one would have changed the backup
    // as well, since it is the same file.
    EXPECT_NE(InodeOf(file), old);
    // One link each: the two names belong to separate files, and no extra name for either is left
    // behind.
    EXPECT_EQ(fs::hard_link_count(store.BackupFile()), 1u);
    EXPECT_EQ(fs::hard_link_count(file), 1u);
}

TEST(PreferenceStore, TheNextSaveClearsWhatASaveCutShortLeftBehind) {
    struct Leftover {
        const char* name;
        std::function<void(const fs::path& file, const fs::path& backup)> apply;
    };
    // States that a save stopped halfway could leave on the disk. The next save must clear them
    // and still end with a proper file and backup.
    const Leftover leftovers[] = {
        {"stale backup temporary",
         [](const fs::path&, const fs::path& backup) { WriteText(fs::path(backup) += ".tmp", "stale"); }},
        {"backup temporary linked to the file",
         [](const fs::path& file, const fs::path& backup) {
             // One file under two names: writing through this leftover would change the good file.
             fs::create_hard_link(file, fs::path(backup) += ".tmp");
         }},
        {"backup and file one file",
         [](const fs::path& file, const fs::path& backup) {
             fs::remove(backup);
             // Renaming one name onto another does nothing when both belong to the same file, and
             // leaves both names in place. A save that relied on the rename alone could leave its
             // temporary here.
             fs::create_hard_link(file, backup);
         }},
    };
    for (const Leftover& leftover : leftovers) {
        SCOPED_TRACE(leftover.name);
        PlatformTestFolder folder;
        const fs::path file = folder / "prefs.txt";
        SaveTwoVersions(file);
        PreferenceStore store(file);
        ASSERT_EQ(store.Load(), Source::File);
        leftover.apply(file, store.BackupFile());
        store.SetInt("version", 3);
        ASSERT_TRUE(store.Save());

        // The listing is exact, so a leftover under any name would be found.
        EXPECT_EQ(FileNames(folder.Path()), (std::set<std::string>{"prefs.txt", "prefs.txt.bak"}));
        PreferenceStore backup(store.BackupFile());
        backup.Load();
        // The file held version 2 when the save began, so that is the backup in every case,
        // whatever the leftover contained.
        EXPECT_EQ(backup.GetInt("version"), 2);
        PreferenceStore current(file);
        current.Load();
        EXPECT_EQ(current.GetInt("version"), 3);
    }
}

// A link planted beside the file, where a save writes its temporary, is never written through:
// the player's other file stays as it was and the save lands in the store's own file.
TEST(PreferenceStore, ASaveNeverWritesThroughALinkBesideTheFile) {
    for (const bool atTheNextTemporary : {false, true}) {
        SCOPED_TRACE(atTheNextTemporary ? "at the next temporary's name" : "at <file>.tmp");
        PlatformTestFolder folder;
        const fs::path file = folder / "prefs.txt";
        WriteText(folder / "victim", "theirs");
        // Asked right before the save, so that the link stands at the name the next write would
        // take and not only at the plain ".tmp".
        const fs::path planted =
            atTheNextTemporary ? WholeFile::NextTemporaryFor(file) : fs::path(file) += ".tmp";
        fs::create_symlink(folder / "victim", planted);
        PreferenceStore store(file);
        store.SetInt("coins", 12);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadText(folder / "victim"), "theirs");
        // The link is not the store's, so it must be neither replaced nor removed.
        EXPECT_TRUE(fs::is_symlink(planted));
        PreferenceStore disk(file);
        EXPECT_EQ(disk.Load(), Source::File);
        EXPECT_EQ(disk.GetInt("coins"), 12);
    }
}

// A save cut short by a crash leaves its temporary, under a name no later save takes; the next
// start removes it, and only it.
TEST(PreferenceStore, AStartRemovesTheTemporariesOfSavesCutShort) {
    PlatformTestFolder folder;
    const fs::path file = folder / "prefs.txt";
    {
        // A proper save first, so that the load below has a good file and the listing holds it.
        PreferenceStore earlier(file);
        earlier.SetInt("coins", 5);
        ASSERT_TRUE(earlier.Save());
    }
    // Any number other than this process's own will do: the names carry a process id, and that is
    // how a stale temporary is told from a write still in flight.
    const std::string otherProcess = std::to_string(::getpid() + 1);
    WriteText(fs::path(file) += ".part-" + otherProcess + "-3", "cut short");
    WriteText(fs::path(file) += ".part-1-17", "cut short long ago");
    // Not the store's: this process's own write in flight, another file's, a link, a look-alike.
    WriteText(WholeFile::TemporaryFor(file, 99), "in flight");
    WriteText(folder / ("other.txt.part-" + otherProcess + "-1"), "another file's");
    WriteText(folder / "victim", "theirs");
    // It has the form of a stale temporary, but it is a link, and links are left alone along with
    // what they point to.
    fs::create_symlink(folder / "victim", fs::path(file) += ".part-" + otherProcess + "-4");
    WriteText(fs::path(file) += ".part-" + otherProcess + "-5.png", "a name of the player's");
    // Taken after everything is planted and before the load, then reduced by the two names that
    // should go. Comparing the whole set shows both that those two are removed and that nothing
    // else is.
    std::set<std::string> kept = FileNames(folder.Path());
    kept.erase("prefs.txt.part-" + otherProcess + "-3");
    kept.erase("prefs.txt.part-1-17");

    PreferenceStore store(file);
    EXPECT_EQ(store.Load(), Source::File);
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_EQ(FileNames(folder.Path()), kept);
    EXPECT_EQ(ReadText(folder / "victim"), "theirs");
}

TEST(PreferenceStore, KnowsWhetherWhatIsInMemoryIsOnDisk) {
    PlatformTestFolder folder;
    const fs::path file = folder / "prefs.txt";
    SaveTwoVersions(file);
    // The four ways to change the content; each must mark the store as unsaved by itself.
    const std::function<void(PreferenceStore&)> changes[] = {
        [](PreferenceStore& s) { s.SetInt("version", 3); },
        [](PreferenceStore& s) { s.SetString("name", "second"); },
        [](PreferenceStore& s) { s.DeleteKey("name"); },
        [](PreferenceStore& s) { s.DeleteAll(); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        PreferenceStore store(file);
        EXPECT_FALSE(store.HasUnsavedChanges());
        // Load has not been called yet, and even so deleting a key or deleting everything must
        // count as a change.
        changes[i](store);
        EXPECT_TRUE(store.HasUnsavedChanges());
        // Loading replaces what is in memory with the file's content, so the pending change is
        // gone and nothing is left to save.
        store.Load();
        EXPECT_FALSE(store.HasUnsavedChanges());
        changes[i](store);
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_FALSE(store.LastSaveFailed());
        // The save above changed the file, so the next round needs the two known versions put
        // back.
        SaveTwoVersions(file);
    }
}

TEST(PreferenceStore, AFolderThatCannotBeWrittenIsReportedOncePerRunOfFailedSaves) {
    // A regular file where the folder should be stops even root, who ignores permission bits.
    PlatformTestFolder folder;
    const fs::path data = folder / "data";
    WriteText(data, "x");
    PreferenceStore store(data / "prefs.txt");
    int saves = 0;
    store.SetOnSaved([&saves] { ++saves; });
    store.SetInt("coins", 5);

    testing::internal::CaptureStderr();
    const bool first = store.Save();
    // The value changes between the two failures, to show that a new change does not bring the
    // message again.
    store.SetInt("coins", 6);
    const bool second = store.Save();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // Two failed saves, one line: only the first failure of a run is reported.
    EXPECT_EQ(LineCount(errors), 1u) << errors;
    EXPECT_NE(errors.find(data.string()), std::string::npos) << errors;
    EXPECT_TRUE(store.LastSaveFailed());
    // The changes must stay marked, or nothing would show that they still have to be saved.
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(saves, 0);

    // The folder becomes writable: the next save goes through, quietly.
    fs::remove(data);
    fs::create_directory(data);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(store.LastSaveFailed());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(saves, 1);
    PreferenceStore reloaded(data / "prefs.txt");
    EXPECT_EQ(reloaded.Load(), Source::File);
    // The newest value, set while saving was failing, is the one that reaches the disk.
    EXPECT_EQ(reloaded.GetInt("coins"), 6);

    // A new run of failures is told again, once.
    fs::remove_all(data);
    // The save that succeeded ended the first run of failures, so this one counts as new.
    WriteText(data, "x");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(LineCount(testing::internal::GetCapturedStderr()), 1u);
    EXPECT_TRUE(store.HasUnsavedChanges());
}

// A background save writes the content as it was at the request; its completion is heard on the
// calling thread only when collected, and changes made since keep the store marked unsaved.
TEST(PreferenceStore, ABackgroundSaveWritesTheSnapshotAndIsHeardWhenCollected) {
    PlatformTestFolder folder;
    const fs::path file = folder / "prefs.txt";
    PreferenceStore store(file);
    // Records the thread and not just a count, because the callback must run on the thread that
    // collects and not on the writer's.
    std::vector<std::thread::id> heardOn;
    store.SetOnSaved([&heardOn] { heardOn.push_back(std::this_thread::get_id()); });
    store.SetBackgroundSaving(true);

    store.SetInt("coins", 10);
    // The content is fixed here, at 10, whenever the writing itself takes place.
    store.SaveInBackground();
    store.SetInt("coins", 11);         // after the snapshot
    store.SetBackgroundSaving(false);  // waits for the writer and collects
    ASSERT_EQ(heardOn.size(), 1u);
    EXPECT_EQ(heardOn.front(), std::this_thread::get_id());
    // The save succeeded but holds 10, while memory holds 11.
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_FALSE(store.LastSaveFailed());
    PreferenceStore disk(file);
    disk.Load();
    EXPECT_EQ(disk.GetInt("coins"), 10);

    // Without background saving a request is an ordinary save, done at once.
    store.SaveInBackground();
    // Already 2 when the call returns, with nothing to collect first.
    EXPECT_EQ(heardOn.size(), 2u);
    EXPECT_FALSE(store.HasUnsavedChanges());
    disk.Load();
    EXPECT_EQ(disk.GetInt("coins"), 11);
}

// Save() never writes while the background does: it waits, then writes the newest content.
TEST(PreferenceStore, AnOrdinarySaveWaitsForTheBackgroundAndWritesLast) {
    PlatformTestFolder folder;
    const fs::path file = folder / "prefs.txt";
    PreferenceStore store(file);
    int saves = 0;
    store.SetOnSaved([&saves] { ++saves; });
    store.SetBackgroundSaving(true);
    for (int i = 0; i < 50; ++i) {
        store.SetInt("stage", i);
        // Requests may come faster than they are written. How many files result depends on timing,
        // so below only a lower bound is checked.
        store.SaveInBackground();
    }
    // Has to come last on the disk: a background write that ended after it would put older content
    // back.
    ASSERT_TRUE(store.Save());
    EXPECT_GE(saves, 2);  // at least one background save, and this one
    EXPECT_FALSE(store.HasUnsavedChanges());
    PreferenceStore disk(file);
    EXPECT_EQ(disk.Load(), PreferenceStore::Source::File);
    // The loop's last value; anything less would mean that an older snapshot was written over it.
    EXPECT_EQ(disk.GetInt("stage"), 49);
    EXPECT_EQ(FileNames(folder.Path()), (std::set<std::string>{"prefs.txt", "prefs.txt.bak"}));
}

// A store far larger than any the game writes is refused before it is read, set aside once as a
// damaged one is, and the game starts from the backup or the defaults; the next start finds
// nothing in the way. (It was read whole: two gigabytes ended every start in std::bad_alloc.)
TEST(PreferenceStore, AGiantFileIsSetAsideUnreadAndTheStartGoesOn) {
    for (const bool withBackup : {true, false}) {
        SCOPED_TRACE(withBackup ? "with backup" : "without backup");
        PlatformTestFolder folder;
        const fs::path file = folder / "prefs.txt";
        SaveTwoVersions(file);
        // This store exists only to give the backup's path.
        if (!withBackup) fs::remove(PreferenceStore(file).BackupFile());
        // Sparse: two gigabytes of nothing take no room on the disk.
        fs::resize_file(file, uint64_t{2} << 30);
        // The child's messages go to a file, so that they can be read here after it has ended.
        const fs::path said = folder / "said.txt";
        // The load runs in a child with limits, so a hang or a failed allocation shows up as a
        // different outcome and does not end the whole test run. The child answers by its exit
        // code: 0 as expected, 1 for the wrong source or version, 2 if standard error could not be
        // redirected.
        const std::string outcome = InBoundedChild(
            [&] {
                if (!std::freopen(said.c_str(), "w", stderr)) return 2;
                PreferenceStore store(file);
                const Source source = store.Load();
                return source == (withBackup ? Source::Backup : Source::Defaults) &&
                               store.GetInt("version", -1) == (withBackup ? 1 : -1)
                           ? 0
                           : 1;
            },
            10, rlim_t{1} << 30);
        EXPECT_EQ(outcome, "exit 0");
        const std::string errors = ReadText(said);
        const fs::path aside = folder / "prefs.txt.damaged-1";
        EXPECT_EQ(LineCount(errors), 1u) << errors;
        EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;
        // 2 << 30 is 2147483648: the message gives the file's size in full.
        EXPECT_NE(errors.find("2147483648 bytes"), std::string::npos) << errors;
        EXPECT_NE(errors.find(aside.string()), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(file));
        // The full size under the new name shows that the file was moved and not cut.
        EXPECT_EQ(fs::file_size(aside), uint64_t{2} << 30);

        PreferenceStore again(file);
        Source source{};
        // The giant file is out of the way, so the second start has nothing to report, though it
        // still takes its values from the backup or the defaults.
        EXPECT_EQ(LoadCapturingErrors(again, source), "");
        EXPECT_EQ(source, withBackup ? Source::Backup : Source::Defaults);
    }
}

// The game never writes a store that a start would refuse: a save of more than a megabyte fails
// with one line and leaves the good file on the disk as it was.
TEST(PreferenceStore, AStoreLargerThanAStartReadsIsNotWritten) {
    // One value far below the limit and one of 1048576 characters. The second reaches the limit by
    // itself, so the first line, the other entry and the checksum take the file past it.
    for (const size_t value : {size_t{1000}, size_t{1} << 20}) {
        SCOPED_TRACE(value);
        PlatformTestFolder folder;
        const fs::path file = folder / "prefs.txt";
        SaveTwoVersions(file);
        // Kept to compare byte by byte after the refused save.
        const std::string before = ReadText(file);
        PreferenceStore store(file);
        Source source{};
        LoadCapturingErrors(store, source);
        store.SetString("name", std::string(value, 'k'));
        testing::internal::CaptureStderr();
        const bool saved = store.Save();
        const std::string errors = testing::internal::GetCapturedStderr();
        // Tells the two cases apart: the small value must be saved without a word, which shows
        // that it is the size that stops the other.
        if (value < 1000000) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(errors, "");
            continue;
        }
        EXPECT_FALSE(saved);
        // The oversized value stays in memory and still counts as unsaved.
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_EQ(LineCount(errors), 1u) << errors;
        EXPECT_NE(errors.find("more than the 1048576 a store may hold"), std::string::npos) << errors;
        // Unchanged content shows that the size was checked before the good file was touched.
        EXPECT_EQ(ReadText(file), before);
    }
}
