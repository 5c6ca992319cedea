/*
 * Builds one kind of file system entry per case, reads it with DurableFile::Read, and compares the
 * status with the bytes or the reason given. Links are followed, so a link is judged by what it
 * leads to. A path that leads to nothing is Missing, while something that is there but is no
 * regular file is Unreadable.
 */
#include "engine/platform/DurableFile.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTestFolder.h"

using engine::DurableFile;
namespace fs = std::filesystem;
using Status = DurableFile::ReadStatus;

// Whatever stands at the path, Read answers at once: nothing waits for a writer to a pipe or
// opens a device to read it.
TEST(DurableFile, ReadAnswersAtOnceWhateverStandsAtThePath) {
    struct Case {
        const char* name;
        // Creates the entry inside the case's folder and returns the path to read.
        std::function<fs::path(const PlatformTestFolder&)> make;
        Status status;
        // The whole content for a successful read, otherwise words that the reason must contain.
        std::string bytesOrReason;
    };
    const Case cases[] = {
        {"regular file",
         [](const PlatformTestFolder& f) {
             std::ofstream(f / "file", std::ios::binary) << "abc";
             return f / "file";
         },
         Status::Read, "abc"},
        {"link to a regular file",
         [](const PlatformTestFolder& f) {
             std::ofstream(f / "file", std::ios::binary) << "linked";
             fs::create_symlink(f / "file", f / "link");
             return f / "link";
         },
         Status::Read, "linked"},
        {"nothing", [](const PlatformTestFolder& f) { return f / "missing"; }, Status::Missing, ""},
        {"link to nothing",
         [](const PlatformTestFolder& f) {
             fs::create_symlink(f / "missing", f / "link");
             return f / "link";
         },
         Status::Missing, ""},
        {"folder", [](const PlatformTestFolder& f) { return f.Path(); }, Status::Unreadable, "folder"},
        {"named pipe",
         [](const PlatformTestFolder& f) {
             // No writer ever opens this pipe, so a plain blocking open for reading would hang the
             // test.
             EXPECT_EQ(::mkfifo((f / "pipe").c_str(), 0644), 0);
             return f / "pipe";
         },
         Status::Unreadable, "named pipe"},
        {"link to a named pipe",
         [](const PlatformTestFolder& f) {
             EXPECT_EQ(::mkfifo((f / "pipe").c_str(), 0644), 0);
             fs::create_symlink(f / "pipe", f / "link");
             return f / "link";
         },
         Status::Unreadable, "named pipe"},
        {"device", [](const PlatformTestFolder&) { return fs::path("/dev/null"); }, Status::Unreadable,
         "device"},
        {"under a regular file",
         [](const PlatformTestFolder& f) {
             // A regular file cannot hold entries, so a path beneath one counts as missing, not as
             // unreadable.
             std::ofstream(f / "file") << "x";
             return f / "file" / "inside";
         },
         Status::Missing, ""},
        {"name too long", [](const PlatformTestFolder& f) { return f / std::string(5000, 'x'); },
         Status::Unreadable, "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, because several cases create the same names and mkfifo fails
        // on one that already exists.
        const PlatformTestFolder folder;
        const fs::path path = c.make(folder);
        // Filled beforehand to show that Read clears old content even when it fails.
        std::string bytes = "stale";
        std::string reason;
        EXPECT_EQ(DurableFile::Read(path, bytes, reason), c.status);
        if (c.status == Status::Read) {
            EXPECT_EQ(bytes, c.bytesOrReason);
        } else {
            EXPECT_EQ(bytes, "");
            EXPECT_NE(reason.find(c.bytesOrReason), std::string::npos) << reason;
        }
    }
}
