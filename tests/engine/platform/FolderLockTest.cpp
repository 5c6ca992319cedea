#include "engine/platform/FolderLock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTestFolder.h"
#include "support/IsolatedMounts.h"

using engine::FolderLock;
namespace fs = std::filesystem;
using State = FolderLock::State;

namespace {

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// One holder at a time; the next one gets the folder as soon as the first lets go.
TEST(FolderLock, OneHolderAtATime) {
    PlatformTestFolder dir;
    const fs::path& folder = dir.Path();
    {
        FolderLock first = FolderLock::Take(folder);
        ASSERT_EQ(first.Result(), State::Held) << first.Reason();
        EXPECT_TRUE(fs::is_regular_file(folder / FolderLock::kFileName));
        EXPECT_EQ(FolderLock::Take(folder).Result(), State::InUse);
        FolderLock moved = std::move(first);  // the lock goes with it, not released on the way
        EXPECT_EQ(FolderLock::Take(folder).Result(), State::InUse);
    }
    EXPECT_EQ(FolderLock::Take(folder).Result(), State::Held);
}

// What stands at the lock's name is never followed, waited on or truncated: no lock is made
// there, and no one is said to hold one.
TEST(FolderLock, ALockThatCannotBeMadeIsNotInUse) {
    struct Row {
        const char* what;
        std::function<fs::path(const fs::path& dir)> prepare;  // answers the folder to lock
    };
    const Row rows[] = {
        {"a link to a file elsewhere",
         [](const fs::path& dir) {
             std::ofstream(dir / "precious") << "keep me";
             fs::create_directory(dir / "data");
             fs::create_symlink(dir / "precious", dir / "data" / FolderLock::kFileName);
             return dir / "data";
         }},
        {"a dangling link",
         [](const fs::path& dir) {
             fs::create_directory(dir / "data");
             fs::create_symlink(dir / "nothing-yet", dir / "data" / FolderLock::kFileName);
             return dir / "data";
         }},
        {"a named pipe",
         [](const fs::path& dir) {
             fs::create_directory(dir / "data");
             ::mkfifo((dir / "data" / FolderLock::kFileName).c_str(), 0600);
             return dir / "data";
         }},
        {"a folder",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data" / FolderLock::kFileName);
             return dir / "data";
         }},
        {"a missing folder, which is not made", [](const fs::path& dir) { return dir / "missing"; }},
        {"a folder under a file",
         [](const fs::path& dir) {
             std::ofstream(dir / "file") << "x";
             return dir / "file" / "data";
         }},
    };
    for (const Row& row : rows) {
        PlatformTestFolder dir;
        const fs::path folder = row.prepare(dir.Path());
        FolderLock lock = FolderLock::Take(folder);
        EXPECT_EQ(lock.Result(), State::Unavailable) << row.what;
        EXPECT_NE(lock.Reason(), "") << row.what;
        EXPECT_EQ(Read(dir / "precious"), fs::exists(dir / "precious") ? "keep me" : "") << row.what;
        EXPECT_FALSE(fs::exists(dir / "nothing-yet")) << row.what;
        EXPECT_FALSE(fs::exists(dir / "missing")) << row.what;
    }
}

// A read-only folder: a lock file already there is still locked; without one none can be made.
TEST(FolderLock, AReadOnlyFolder) {
    // Made out here, so that this process removes it: inside, it is a mount point and stays.
    PlatformTestFolder dir;
    RUN_WITH_ISOLATED_MOUNTS([&](isolated_mounts::Checks& check) {
        std::string error;
        if (!isolated_mounts::MountTmpfs(dir.Path(), 64 * 1024, error)) return check.That(false, error);
        const fs::path with = dir / "with";
        const fs::path without = dir / "without";
        fs::create_directories(with);
        fs::create_directories(without);
        std::ofstream(with / FolderLock::kFileName).flush();
        check.That(isolated_mounts::SetReadOnly(dir.Path(), true, error), error);
        FolderLock held = FolderLock::Take(with);
        check.That(held.Result() == State::Held, "an existing lock file was not locked: " + held.Reason());
        check.That(FolderLock::Take(with).Result() == State::InUse, "a held lock was taken twice");
        check.That(FolderLock::Take(without).Result() == State::Unavailable,
                   "a lock was made in a read-only folder");
        check.That(isolated_mounts::SetReadOnly(dir.Path(), false, error), error);
    });
}
