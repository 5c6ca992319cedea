/*
 * Checks that a write through WholeFile either puts all its bytes at the target name or leaves the
 * target as it was, with no temporary of its own left in the folder. Most of the tests fill a
 * fresh PlatformTestFolder, write, and compare the names in it with an expected set, so that a
 * stray file shows up whatever it is called. Where something is planted in the way, the temporary
 * name is asked for first and the write follows at once, since each write moves the serial on.
 * Forked children supply process ids other than this one's, for the naming and for the sweep of
 * leftovers.
 */
#include "platform/WholeFile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTestFolder.h"
#include "support/IsolatedMounts.h"

using engine::WholeFile;
namespace fs = std::filesystem;

namespace {

// A missing file and an empty one both give an empty string; tests that must tell them apart look
// at Names as well.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream dies at the end of the statement, so the text is flushed and the file closed before
// the caller goes on.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Every name in the folder, links and temporaries included.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

size_t Temporaries(const fs::path& folder) {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) count += WholeFile::IsTemporary(entry.path());
    return count;
}

// The temporary name a forked child of this process would take for `target`.
std::string ChildsNextTemporary(const fs::path& target) {
    // The child has its own copy of the memory, so the name it works out can only come back
    // through a pipe.
    int ends[2];
    if (::pipe(ends) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string name = WholeFile::NextTemporaryFor(target).string();
        // The child leaves by _exit, which skips the exit handlers and buffered output it
        // inherited from the test program.
        const ssize_t sent = ::write(ends[1], name.data(), name.size());
        ::_exit(sent == static_cast<ssize_t>(name.size()) ? 0 : 1);
    }
    ::close(ends[1]);
    std::string name;
    std::array<char, 512> buffer{};
    // Reads until the end of the pipe, which comes only when no write end is open any more. That
    // is why the parent closes its own copy first; otherwise this loop would wait forever.
    for (ssize_t n; (n = ::read(ends[0], buffer.data(), buffer.size())) > 0;)
        name.append(buffer.data(), static_cast<size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return name;
}

}  // namespace

TEST(WholeFile, LandsTheBytesWholeAtTheNameAndLeavesNothingElse) {
    struct Case {
        const char* name;
        const char* before;  // nullptr: nothing at the name yet
        std::vector<std::string_view> pieces;
        std::string after;
    };
    // The older content is longer on purpose: "new" written over it in place, without cutting the
    // file, would read "newer and longer content". The empty piece in the last row must not end
    // the write early.
    const Case cases[] = {
        {"a new file", nullptr, {"fresh"}, "fresh"},
        {"over an older file", "older and longer content", {"new"}, "new"},
        {"nothing at all", "something", {""}, ""},
        {"in pieces", nullptr, {"head|", "", "body|", "tail"}, "head|body|tail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlatformTestFolder folder;
        const fs::path target = folder / "file.bin";
        if (c.before != nullptr) WriteText(target, c.before);
        std::string reason;
        ASSERT_TRUE(WholeFile::Write(target, c.pieces, reason)) << reason;
        EXPECT_EQ(ReadText(target), c.after);
        // In the row that writes nothing, a missing file would read as empty too; only the name
        // shows that the file is there.
        EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"file.bin"}));
    }
}

// Two processes writing the same file at once, or one started where an earlier one left its
// temporary, never share a temporary name: the process id is in it, and each write of a process
// takes the next serial.
TEST(WholeFile, NoTwoWritesOfLivingProcessesShareATemporaryName) {
    const PlatformTestFolder folder;
    const fs::path target = folder / "file.bin";
    // Taken before the fork and before any write here, so that the child's name and the one after
    // the write can both be held against it.
    const fs::path mine = WholeFile::NextTemporaryFor(target);
    const std::string childs = ChildsNextTemporary(target);
    EXPECT_NE(childs, mine.string()) << "a forked child counts from where its parent was";
    EXPECT_EQ(mine.parent_path(), folder.Path()) << "beside the target, for an atomic rename";
    EXPECT_TRUE(WholeFile::IsTemporary(mine));
    // A temporary of another process is recognised too, not only one with this process's id.
    EXPECT_TRUE(WholeFile::IsTemporary(childs));

    std::string reason;
    ASSERT_TRUE(WholeFile::Write(target, "one", reason)) << reason;
    EXPECT_NE(WholeFile::NextTemporaryFor(target), mine) << "a second write of this process";
    // Same target and same process: the serial alone has to make the names differ.
    EXPECT_NE(WholeFile::TemporaryFor(target, 1), WholeFile::TemporaryFor(target, 2));
}

// Two threads writing the same file over and over: every write lands whole, the file ends as
// one of them wrote it, and no temporary is left.
TEST(WholeFile, WritesOfTwoThreadsAtOnceEachLandWhole) {
    const PlatformTestFolder folder;
    const fs::path target = folder / "file.bin";
    // Letter and length both differ, so a mixture shows: 48 KiB of b over 64 KiB of a would leave
    // 16 KiB of a at the end.
    const std::string contents[] = {std::string(64 * 1024, 'a'), std::string(48 * 1024, 'b')};
    // Each thread touches only its own slot here and in firstReason, so no lock is needed; the
    // slots are read after the joins.
    int failures[2] = {0, 0};
    std::string firstReason[2];
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w) {
        // The thread's number is captured by value because the loop variable moves on while the
        // thread runs.
        writers.emplace_back([&, w] {
            for (int i = 0; i < 40; ++i) {
                std::string reason;
                // The count goes up on a failure only, and its value before the increment is 0
                // just once, so the first reason is the one kept.
                if (!WholeFile::Write(target, contents[w], reason) && failures[w]++ == 0)
                    firstReason[w] = reason;
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(failures[0] + failures[1], 0) << firstReason[0] << firstReason[1];
    const std::string landed = ReadText(target);
    // EXPECT_TRUE with the size keeps a failure from printing tens of kilobytes of letters.
    EXPECT_TRUE(landed == contents[0] || landed == contents[1]) << landed.size() << " bytes";
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"file.bin"}));
}

// Whatever already holds the name the write would take, the write passes it over: it never writes
// through a link, never into another's file, and leaves what it found alone.
TEST(WholeFile, ANameSomethingHoldsIsPassedOverNeverWrittenThrough) {
    // plant puts something at the temporary name before the write, and untouched looks at it
    // afterwards.
    struct Case {
        const char* name;
        std::function<void(const PlatformTestFolder&, const fs::path& at)> plant;
        // True when what was planted, and what it points at, are as they were.
        std::function<bool(const PlatformTestFolder&, const fs::path& at)> untouched;
    };
    const Case cases[] = {
        {"a link to a file of the player's",
         [](const PlatformTestFolder& f, const fs::path& at) {
             WriteText(f / "victim", "theirs");
             fs::create_symlink(f / "victim", at);
         },
         [](const PlatformTestFolder& f, const fs::path& at) {
             return fs::is_symlink(at) && ReadText(f / "victim") == "theirs";
         }},
        {"a link to nothing yet",
         [](const PlatformTestFolder& f, const fs::path& at) { fs::create_symlink(f / "made", at); },
         [](const PlatformTestFolder& f, const fs::path& at) {
             // Opening a dangling link for writing would create the file it points at, so "made"
             // must still not exist.
             return fs::is_symlink(at) && !fs::exists(f / "made");
         }},
        {"a temporary left by a run cut short",
         [](const PlatformTestFolder&, const fs::path& at) { WriteText(at, "left over"); },
         [](const PlatformTestFolder&, const fs::path& at) { return ReadText(at) == "left over"; }},
        {"a folder", [](const PlatformTestFolder&, const fs::path& at) { fs::create_directory(at); },
         [](const PlatformTestFolder&, const fs::path& at) { return fs::is_empty(at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlatformTestFolder folder;
        const fs::path target = folder / "file.bin";
        // No other write may come between this line and the one under test, or the write would
        // take a later serial and never meet what was planted.
        const fs::path planted = WholeFile::NextTemporaryFor(target);
        c.plant(folder, planted);
        // Taken after planting, so the planted entry and any victim belong to it. The target is
        // then the one name the write may add.
        std::set<std::string> expected = Names(folder.Path());
        expected.insert("file.bin");
        std::string reason;
        ASSERT_TRUE(WholeFile::Write(target, "new content", reason)) << reason;
        EXPECT_EQ(ReadText(target), "new content");
        EXPECT_TRUE(c.untouched(folder, planted));
        EXPECT_EQ(Names(folder.Path()), expected);
    }
}

// A write that cannot be finished leaves the target as it was and no temporary behind.
TEST(WholeFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* name;
        const char* target;  // within the folder
        std::function<void(const PlatformTestFolder&)> prepare;
        bool refuseBeforeReplace;
        const char* because;
    };
    // Each row fails at a different point: making the temporary, renaming it over the target, and
    // the question asked just before the rename.
    const Case cases[] = {
        {"no such folder", "missing/file.bin", [](const PlatformTestFolder&) {}, false, "No such file"},
        {"a folder at the name", "file.bin",
         [](const PlatformTestFolder& f) { fs::create_directory(f / "file.bin"); }, false, "cannot rename"},
        {"refused before the rename", "file.bin",
         [](const PlatformTestFolder& f) { WriteText(f / "file.bin", "old"); }, true, "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlatformTestFolder folder;
        c.prepare(folder);
        const fs::path target = folder / c.target;
        // Empty in the first row, which thereby also shows that the write does not make the
        // missing folder.
        const std::set<std::string> before = Names(folder.Path());
        // True only in the refused row; the others have nothing or a folder at the name, and so no
        // old text to compare.
        const bool oldFile = fs::is_regular_file(target);
        std::string reason;
        bool askedBeforeReplace = false;
        // Answering false stops the write before the rename, and the text put in why must come out
        // in the caller's reason.
        const WholeFile::BeforeReplace refuse = [&](std::string& why) {
            askedBeforeReplace = true;
            // The new content is on the disk by now, and the target still the old.
            EXPECT_EQ(Temporaries(folder.Path()), 1u);
            why = "refused";
            return false;
        };
        // With nullptr there is nobody to ask, and the write goes straight on to the rename.
        EXPECT_FALSE(WholeFile::Write(target, "new", reason, c.refuseBeforeReplace ? refuse : nullptr));
        EXPECT_EQ(askedBeforeReplace, c.refuseBeforeReplace);
        EXPECT_NE(reason.find(c.because), std::string::npos) << reason;
        EXPECT_EQ(Names(folder.Path()), before);
        if (oldFile) {
            EXPECT_EQ(ReadText(target), "old");
        }
    }
}

// The disk fills up in the middle of the write: the old file is still whole, and the part
// written so far is gone, so the space is free again.
TEST(WholeFile, AFullDiskLeavesTheOldFileWholeAndNoTemporary) {
    const PlatformTestFolder folder;
    RUN_WITH_ISOLATED_MOUNTS([&](isolated_mounts::Checks& check) {
        std::string error;
        if (!isolated_mounts::MountTmpfs(folder.Path(), 256 * 1024, error)) return check.That(false, error);
        const fs::path target = folder / "file.bin";
        // With 40 KiB of the 256 taken, at most 216 KiB of the 512 KiB below find room, so the
        // write breaks off after it has begun and not at the start.
        const std::string old(40 * 1024, 'o');
        WriteText(target, old);
        std::string reason;
        const std::string huge(512 * 1024, 'n');
        check.That(!WholeFile::Write(target, huge, reason), "a write larger than the disk said it landed");
        check.That(reason.find("No space left on device") != std::string::npos, "the reason: " + reason);
        check.That(ReadText(target) == old, "the old file is not whole");
        check.That(Names(folder.Path()) == std::set<std::string>{"file.bin"}, "a temporary was left");
        // Had the partial temporary stayed, the disk would still be full and even these four bytes
        // would not fit.
        check.That(WholeFile::Write(target, "fits", reason) && ReadText(target) == "fits",
                   "the space of the failed write was not freed: " + reason);
    });
}

TEST(WholeFile, KnowsTheNamesOfItsTemporaries) {
    // This folder need not exist: the names are judged as text.
    const fs::path target = "/some/folder/prefs.txt";
    EXPECT_TRUE(WholeFile::IsTemporary(WholeFile::TemporaryFor(target, 7)));
    EXPECT_TRUE(WholeFile::IsTemporary(WholeFile::NextTemporaryFor(target)));
    // Near misses of name, ".part-", process id, "-", serial: "part-12-" lacks the serial,
    // "part--3" the id, "1x" is no number, and ".part-1-2" has no file name in front.
    for (const char* name :
         {"prefs.txt", "prefs.txt.bak", "prefs.txt.tmp", "prefs.txt.part-", "prefs.txt.part-12",
          "prefs.txt.part-12-", "prefs.txt.part--3", "prefs.txt.part-1x-2", ".part-1-2"}) {
        EXPECT_FALSE(WholeFile::IsTemporary(fs::path("/some/folder") / name)) << name;
    }
    EXPECT_TRUE(WholeFile::IsTemporary("shot.png.part-4711-1"));
}

namespace {

// The id of a process that was and is no more.
pid_t DeadProcess() {
    // The wait matters: until its parent has collected it, an ended child keeps its id and still
    // looks like an existing process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace

TEST(WholeFile, OnlyTheTemporariesOfOwnedFilesThatDeadProcessesLeftAreSwept) {
    const PlatformTestFolder folder;
    const std::string dead = std::to_string(DeadProcess());
    const std::string mine = std::to_string(::getpid());
    // The parent is at hand as a process that is alive and is not this one.
    const std::string living = std::to_string(::getppid());
    WriteText(folder / "victim", "theirs");
    struct Row {
        std::string name;
        enum Kind { File, Link, Folder } kind;
        bool swept;
    };
    // Only the first two rows meet every condition; the others each miss one. Among the ids, 0
    // stands for no single process, 099 is not how an id is written, and 99999999999 is beyond the
    // 2147483647 a 32-bit pid_t can hold.
    const Row rows[] = {
        {"window.txt.part-" + dead + "-3", Row::File, true},
        {"shot.png.part-" + dead + "-1", Row::File, true},
        {"window.txt.part-" + mine + "-3", Row::File, false},    // this process may be writing it
        {"window.txt.part-" + living + "-3", Row::File, false},  // and so may a living one
        {"shot.png.part-" + dead + "-2", Row::Link, false},      // a link is nobody's temporary
        {"shot.png.part-" + dead + "-4", Row::Folder, false},
        {"other.txt.part-" + dead + "-3", Row::File, false},  // not a file of ours
        {"window.txt.part-" + dead + "-3.bak", Row::File, false},
        {"window.txt.part-" + dead + "-x", Row::File, false},
        {"window.txt.part-" + dead, Row::File, false},
        {"window.txt.part-0-3", Row::File, false},
        {"window.txt.part-099-3", Row::File, false},
        {"window.txt.part-99999999999-3", Row::File, false},
        {"window.txt", Row::File, false},
    };
    for (const Row& row : rows) {
        if (row.kind == Row::File) WriteText(folder / row.name, "left");
        if (row.kind == Row::Link) fs::create_symlink(folder / "victim", folder / row.name);
        if (row.kind == Row::Folder) fs::create_directory(folder / row.name);
    }
    // Starts from everything planted, the victim included, and loses the rows marked as swept; the
    // same loop counts them, which gives 2.
    std::set<std::string> expected = Names(folder.Path());
    size_t swept = 0;
    for (const Row& row : rows) {
        if (row.swept) expected.erase(row.name);
        swept += row.swept;
    }
    // Gets the name in front of ".part-", so "window.txt" for a leftover of window.txt;
    // "other.txt" is turned down here although its process is dead.
    const auto owned = [](std::string_view target) { return target == "window.txt" || target == "shot.png"; };
    EXPECT_EQ(WholeFile::RemoveDeadLeftovers(folder.Path(), owned), swept);
    EXPECT_EQ(Names(folder.Path()), expected);
    EXPECT_EQ(ReadText(folder / "victim"), "theirs");
    // A folder reached through a link is not swept.
    fs::create_directory(folder / "real");
    // The same name was swept from the plain folder above, so the link on the way is the only
    // reason for it to stay.
    WriteText(folder / "real" / ("shot.png.part-" + dead + "-1"), "left");
    fs::create_directory_symlink(folder / "real", folder / "linked");
    EXPECT_EQ(WholeFile::RemoveDeadLeftovers(folder / "linked", owned), 0u);
    EXPECT_TRUE(fs::exists(folder / "real" / ("shot.png.part-" + dead + "-1")));
}
