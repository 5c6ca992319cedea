/*
 * Puts many kinds of things at a path, from plain files to pipes, devices and broken links, and
 * checks the status, bytes and reason that FileReader gives for them. The cases of Read share one
 * bound of 100 bytes and run in a bounded child process, so a read that hangs or takes too much
 * memory shows up as a failed outcome. The last test covers the other way in, where Open fixes the
 * size and ReadExactly then takes pieces in order.
 */
#include "engine/platform/FileReader.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTestFolder.h"
#include "support/BoundedChild.h"

using engine::FileReader;
namespace fs = std::filesystem;
using Status = FileReader::Status;
using Links = FileReader::Links;

namespace {

// Uses one fixed name, so a second call in the same folder overwrites the first file.
fs::path Regular(const PlatformTestFolder& f, const std::string& bytes) {
    std::ofstream(f / "file", std::ios::binary) << bytes;
    return f / "file";
}

// The target need not exist: a symbolic link can be made to nothing, which the cases of missing
// targets rely on.
fs::path LinkTo(const PlatformTestFolder& f, const fs::path& target) {
    fs::create_symlink(target, f / "link");
    return f / "link";
}

}  // namespace

// Whatever stands at the path, Read answers at once: nothing waits for a writer to a pipe or
// reads a device, a file past the bound is refused before it is read, and a link is followed only
// where links are wanted.
TEST(FileReader, ReadAnswersAtOnceWhateverStandsAtThePath) {
    struct Case {
        const char* name;
        std::function<fs::path(const PlatformTestFolder&)> make;
        Links links;
        Status status;
        // For Status::Read the exact contents, otherwise a part of the reason. An empty part is
        // found in any reason, so the Missing rows check the status alone.
        std::string bytesOrReason;
    };
    const Case cases[] = {
        {"regular file", [](const auto& f) { return Regular(f, "abc"); }, Links::Follow, Status::Read, "abc"},
        {"empty file", [](const auto& f) { return Regular(f, ""); }, Links::Follow, Status::Read, ""},
        {"file of the most bytes", [](const auto& f) { return Regular(f, std::string(100, 'x')); },
         Links::Follow, Status::Read, std::string(100, 'x')},
        {"file of one byte more", [](const auto& f) { return Regular(f, std::string(101, 'x')); },
         Links::Follow, Status::TooLarge, "it holds 101 bytes, more than the 100"},
        {"sparse file of two gigabytes",
         [](const auto& f) {
             const fs::path file = Regular(f, "");
             // Extends the file without writing the bytes, so the case costs little disk. The
             // shift is done in 64 bits because 2 << 30 = 2147483648 does not fit a 32-bit int.
             fs::resize_file(file, uint64_t{2} << 30);
             return file;
         },
         Links::Follow, Status::TooLarge, "it holds 2147483648 bytes, more than the 100"},
        // Its size says nothing of what it holds, as a file growing while it is read: the read
        // stops one byte past the bound.
        {"a file of the kernel's, larger than it says",
         [](const auto&) { return fs::path("/proc/self/status"); }, Links::Follow, Status::TooLarge,
         "it grew past the 100 bytes"},
        {"link to a regular file", [](const auto& f) { return LinkTo(f, Regular(f, "linked")); },
         Links::Follow, Status::Read, "linked"},
        {"link where links are not followed", [](const auto& f) { return LinkTo(f, Regular(f, "linked")); },
         Links::Refuse, Status::Unreadable, "link"},
        {"link to nothing", [](const auto& f) { return LinkTo(f, f / "missing"); }, Links::Follow,
         Status::Missing, ""},
        {"link to nothing where links are not followed",
         [](const auto& f) { return LinkTo(f, f / "missing"); }, Links::Refuse, Status::Unreadable, "link"},
        {"nothing", [](const auto& f) { return f / "missing"; }, Links::Follow, Status::Missing, ""},
        {"folder", [](const auto& f) { return f.Path(); }, Links::Follow, Status::Unreadable, "folder"},
        {"named pipe",
         [](const auto& f) {
             // Nobody opens the pipe for writing, so an ordinary blocking open for reading would
             // wait here for good.
             EXPECT_EQ(::mkfifo((f / "pipe").c_str(), 0644), 0);
             return f / "pipe";
         },
         Links::Follow, Status::Unreadable, "named pipe"},
        {"link to a named pipe",
         [](const auto& f) {
             EXPECT_EQ(::mkfifo((f / "pipe").c_str(), 0644), 0);
             return LinkTo(f, f / "pipe");
         },
         Links::Follow, Status::Unreadable, "named pipe"},
        {"device", [](const auto&) { return fs::path("/dev/null"); }, Links::Follow, Status::Unreadable,
         "device"},
        {"link to /dev/zero", [](const auto& f) { return LinkTo(f, "/dev/zero"); }, Links::Follow,
         Status::Unreadable, "device"},
        {"link to /dev/urandom", [](const auto& f) { return LinkTo(f, "/dev/urandom"); }, Links::Follow,
         Status::Unreadable, "device"},
        {"under a regular file", [](const auto& f) { return Regular(f, "x") / "inside"; }, Links::Follow,
         Status::Missing, ""},
        {"name too long", [](const auto& f) { return f / std::string(5000, 'x'); }, Links::Follow,
         Status::Unreadable, "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, as the cases reuse the names "file", "link" and "pipe".
        const PlatformTestFolder folder;
        // Built before the child starts, so the child's limits bear on the read and not on the
        // preparation.
        const fs::path path = c.make(folder);
        // Bounded: a read that waits or swallows ends the child, not the test run.
        const std::string outcome = InBoundedChild(
            [&] {
                // Starts out filled, so that a failed read which leaves old bytes behind is caught
                // by the check for 3 below.
                std::string bytes = "stale";
                std::string reason;
                // Each failed check has its own exit code from 1 to 4, so an outcome other than
                // "exit 0" tells which one broke: status, contents, leftover bytes or reason.
                if (FileReader::Read(path, 100, bytes, reason, c.links) != c.status) return 1;
                if (c.status == Status::Read) return bytes == c.bytesOrReason ? 0 : 2;
                if (!bytes.empty()) return 3;
                if (reason.find(c.bytesOrReason) == std::string::npos ||
                    reason.find('\n') != std::string::npos)
                    return 4;
                return 0;
            },
            3, rlim_t{1} << 30);
        EXPECT_EQ(outcome, "exit 0");
    }
}

// A file opened is read a piece at a time, and one that ends before a piece says so.
TEST(FileReader, OpenGivesTheSizeAndReadsExactPieces) {
    const PlatformTestFolder folder;
    std::ofstream(folder / "file", std::ios::binary) << "header:body";
    FileReader file;
    std::string reason;
    // The bound equals the file's 11 bytes, so a file of just the permitted size must still open.
    ASSERT_EQ(file.Open(folder / "file", 11, reason), Status::Read) << reason;
    EXPECT_EQ(file.Size(), 11u);
    char header[7];
    char body[5];
    ASSERT_TRUE(file.ReadExactly(header, sizeof header, reason)) << reason;
    EXPECT_EQ(std::string(header, sizeof header), "header:");
    // The header took 7 of the 11 bytes, so 4 are left for a piece of 5. A short piece is a
    // failure with a reason, not a partial success.
    EXPECT_FALSE(file.ReadExactly(body, sizeof body, reason));
    EXPECT_NE(reason.find("ends after 4 of the 5 bytes"), std::string::npos) << reason;

    FileReader small;
    // One byte below the size. After the refusal the reader has nothing open, so even a piece of
    // one byte must fail.
    EXPECT_EQ(small.Open(folder / "file", 10, reason), Status::TooLarge);
    EXPECT_FALSE(small.ReadExactly(body, 1, reason));
}
