/*
 * Checks how the data and cache folders are chosen, created and tested for writing, and how whole
 * files are read and written. Folders::Resolve turns an optional data folder and an environment
 * lookup into two paths; Ensure then creates them on disk, so the tests that call it work beneath
 * a PlatformTestFolder. A failure is expected as a false return with a message that names the
 * folder, not as an exception. The later tests fill a small disk and plant symbolic links, to see
 * that old content and other people's files stay as they were.
 */
#include "engine/platform/Folders.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTestFolder.h"
#include "support/IsolatedMounts.h"

using engine::Folders;
namespace fs = std::filesystem;

namespace {

// The lookup owns the map it was given, so it stays valid after the caller's argument is gone. A
// name that is not in the map gives nullopt, which is a different answer from a variable set to
// "".
Folders::EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto found = values.find(name);
        // The optional is spelled out because nullopt and a plain std::string have no common type
        // for the conditional.
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
}

// The stream is a temporary that closes at the end of the statement, so the text can be read back
// on the next line. A failed open is not reported here.
void WriteTextFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

TEST(Folders, ResolvesFromXdgVariablesHomeOrDataDirOverride) {
    struct Case {
        const char* name;
        // With nullopt the environment decides; a path here takes its place.
        std::optional<fs::path> dataDir;
        std::map<std::string, std::string> environment;
        fs::path data, cache;
    };
    const std::map<std::string, std::string> xdg = {
        {"XDG_DATA_HOME", "/x/data"}, {"XDG_CACHE_HOME", "/x/cache"}, {"HOME", "/home/p"}};
    // An XDG value counts only when it is an absolute path, and each variable falls back to HOME
    // on its own: with XDG_CACHE_HOME=/c and HOME=/home/p the cache is /c/whirlwood while the data
    // stays under /home/p/.local/share. An override is taken without the "whirlwood" suffix and
    // holds the cache inside it.
    const Case cases[] = {
        {"xdg", std::nullopt, xdg, "/x/data/whirlwood", "/x/cache/whirlwood"},
        {"home only",
         std::nullopt,
         {{"HOME", "/home/p"}},
         "/home/p/.local/share/whirlwood",
         "/home/p/.cache/whirlwood"},
        {"empty and relative xdg ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", "rel/cache"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/whirlwood",
         "/home/p/.cache/whirlwood"},
        {"one xdg variable",
         std::nullopt,
         {{"XDG_CACHE_HOME", "/c"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/whirlwood",
         "/c/whirlwood"},
        {"override beats the environment", fs::path("/srv/ww"), xdg, "/srv/ww", "/srv/ww/cache"},
        {"relative override made absolute", fs::path("saves/"), xdg, fs::current_path() / "saves",
         fs::current_path() / "saves" / "cache"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Folders folders = Folders::Resolve(c.dataDir, FakeEnvironment(c.environment));
        EXPECT_EQ(folders.DataFolder(), c.data);
        EXPECT_EQ(folders.CacheFolder(), c.cache);
    }
}

TEST(Folders, EnsureCreatesMissingFoldersAndLeavesNoProbeBehind) {
    PlatformTestFolder root;
    // With the override given no fake environment is needed: the cache follows as a/b/cache.
    // Neither "a" nor "b" exists yet, so the parents must be created too.
    const Folders folders = Folders::Resolve(root / "a" / "b");
    std::string error;
    ASSERT_TRUE(folders.Ensure(error)) << error;
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
    EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "cache"));
    EXPECT_TRUE(fs::is_empty(folders.CacheFolder()));
    // The one entry is the cache folder itself; a probe file left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folders.DataFolder()), fs::directory_iterator()), 1);
    // Existing folders are fine too.
    EXPECT_TRUE(folders.Ensure(error)) << error;
}

TEST(Folders, EnsureNamesTheFolderThatCannotBeMade) {
    // Tests run as root, where permission bits do not stop writes; a regular file where a
    // folder should be does.
    PlatformTestFolder root;
    WriteTextFile(root / "file", "x");
    fs::create_directories(root / "withCacheFile");
    // Here the data folder can be used and only the cache folder is blocked, so the message must
    // name the cache folder.
    WriteTextFile(root / "withCacheFile" / "cache", "x");
    struct Case {
        fs::path dataDir;
        std::string mustName;
    };
    // The blocking file stands in turn above the data folder, in its place, and in the place of
    // the cache folder.
    for (const Case& c :
         {Case{root / "file" / "sub", "data folder " + (root / "file" / "sub").string()},
          Case{root / "file", "data folder " + (root / "file").string()},
          Case{root / "withCacheFile", "cache folder " + (root / "withCacheFile" / "cache").string()}}) {
        SCOPED_TRACE(c.dataDir);
        std::string error;
        EXPECT_FALSE(Folders::Resolve(c.dataDir).Ensure(error));
        EXPECT_NE(error.find(c.mustName), std::string::npos) << error;
        // The message must fit on one line, so it holds no line break at all.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(Folders, EnsureReportsANameTooLongInsteadOfThrowing) {
    PlatformTestFolder root;
    // A name of 300 characters passes the 255 that Linux file systems commonly allow. The other
    // two paths, with 5000 and with 200 + 4000 characters, also pass the 4096 Linux allows for a
    // whole path.
    for (const fs::path& dataDir : {root / std::string(300, 'x'), root / std::string(5000, 'y') / "sub",
                                    root / fs::path(std::string(200, 'z')) / std::string(4000, 'w')}) {
        std::string error;
        // Starts as true so that a call that throws, and so assigns nothing, fails the check below
        // as well.
        bool ensured = true;
        EXPECT_NO_THROW(ensured = Folders::Resolve(dataDir).Ensure(error));
        EXPECT_FALSE(ensured);
        EXPECT_NE(error.find("data folder"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(Folders, WholeFileBytesRoundTrip) {
    PlatformTestFolder root;
    std::vector<uint8_t> everyByte;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int i = 0; i < 256; ++i) {
        everyByte.push_back(static_cast<uint8_t>(i));
    }
    const fs::path file = root / "blob.bin";
    ASSERT_TRUE(Folders::WriteAllBytes(file, everyByte));
    EXPECT_EQ(Folders::ReadAllBytes(file, 1024), everyByte);
    // A shorter write replaces the whole content.
    ASSERT_TRUE(Folders::WriteAllBytes(file, {1, 2}));
    EXPECT_EQ(Folders::ReadAllBytes(file, 1024), (std::vector<uint8_t>{1, 2}));
    ASSERT_TRUE(Folders::WriteAllBytes(file, {}));
    // An empty file is a successful read of no bytes, not the nullopt that a missing file gives.
    EXPECT_EQ(Folders::ReadAllBytes(file, 1024), std::vector<uint8_t>{});
}

TEST(Folders, WholeFileHelpersReportWhatCannotBeDone) {
    PlatformTestFolder root;
    WriteTextFile(root / "file", "x");
    EXPECT_EQ(Folders::ReadAllBytes(root / "missing", 1024), std::nullopt);
    EXPECT_EQ(Folders::ReadAllBytes(root.Path(), 1024), std::nullopt);  // a folder
    // "file" is a regular file, so nothing can be created beneath it.
    EXPECT_FALSE(Folders::WriteAllBytes(root / "file" / "inside", {1}));
    EXPECT_FALSE(Folders::WriteAllBytes(root.Path(), {1}));
}

// A write the disk has no room for fails and leaves the old content whole, not cut where the
// disk filled up.
TEST(Folders, AWriteThatDoesNotFitLeavesTheOldContentWhole) {
    PlatformTestFolder root;
    RUN_WITH_ISOLATED_MOUNTS([&](isolated_mounts::Checks& check) {
        std::string error;
        // The small file system covers only this folder, so it can be filled without touching the
        // real disk.
        if (!isolated_mounts::MountTmpfs(root.Path(), 256 * 1024, error)) return check.That(false, error);
        const fs::path file = root / "blob.bin";
        const std::vector<uint8_t> old(100 * 1024, 7);
        check.That(Folders::WriteAllBytes(file, old), "the first write failed");
        // 300 KiB is more than the whole 256 KiB mount, so this write cannot fit even if the old
        // 100 KiB were given up first.
        check.That(!Folders::WriteAllBytes(file, std::vector<uint8_t>(300 * 1024, 9)),
                   "a write larger than the room left said it landed");
        // The limit passed equals the file's size, so a file of exactly that size must still be
        // read.
        check.That(Folders::ReadAllBytes(file, old.size()) == old, "the old content is not whole");
        // Exactly one entry: the first iterator is not the end, and the one after it is. The first
        // half must come first, since the end iterator may not be advanced.
        check.That(fs::directory_iterator(root.Path()) != fs::directory_iterator() &&
                       std::next(fs::directory_iterator(root.Path())) == fs::directory_iterator(),
                   "something beside the file was left");
    });
}

TEST(Folders, TheWriteProbeNeverWritesThroughALinkAtANameSomeoneCouldForesee) {
    PlatformTestFolder root;
    const Folders folders = Folders::Resolve(root / "data");
    // Both folders must exist before Ensure runs, so that the links can be planted in them.
    fs::create_directories(folders.CacheFolder());
    WriteTextFile(root / "victim", "theirs");
    // The process id is easy to learn, so a name built from it can be occupied in advance.
    const std::string foreseen = ".write-probe-" + std::to_string(getpid());
    for (const fs::path& folder : {folders.DataFolder(), folders.CacheFolder()})
        fs::create_symlink(root / "victim", folder / foreseen);
    std::string error;
    ASSERT_TRUE(folders.Ensure(error)) << error;
    std::ifstream in(root / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs");
    for (const fs::path& folder : {folders.DataFolder(), folders.CacheFolder()}) {
        // The link itself must also survive, neither replaced nor removed.
        EXPECT_TRUE(fs::is_symlink(folder / foreseen));
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // "cache" is allowed because the cache folder lies inside the data folder; any other
            // name is a leftover.
            EXPECT_TRUE(name == foreseen || name == "cache") << "left behind: " << name;
        }
    }
}

TEST(Folders, ACacheFolderInsideTheDataFolderThatIsALinkIsRefused) {
    PlatformTestFolder root;
    const Folders folders = Folders::Resolve(root / "data");
    fs::create_directories(folders.DataFolder());
    fs::create_directories(root / "victim");
    fs::create_directory_symlink(root / "victim", folders.CacheFolder());
    // While the cache lies inside the data folder, the data folder is the root; for a cache placed
    // elsewhere, as at the end of this test, the root is the cache folder itself.
    EXPECT_EQ(folders.CacheRoot(), folders.DataFolder());
    std::string error;
    // The link spoils only the cache: the data folder is checked on its own and still succeeds.
    EXPECT_TRUE(folders.EnsureData(error)) << error;
    EXPECT_FALSE(folders.EnsureCache(error));
    EXPECT_NE(error.find(folders.CacheFolder().string() + " is a link"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // An empty target shows that nothing was created through the link.
    EXPECT_TRUE(fs::is_empty(root / "victim"));
    // The player's own cache folder, outside the data folder, is theirs to place through a link.
    const Folders own =
        Folders::Resolve(std::nullopt, FakeEnvironment({{"XDG_DATA_HOME", (root / "d").string()},
                                                        {"XDG_CACHE_HOME", (root / "c").string()}}));
    EXPECT_EQ(own.CacheRoot(), own.CacheFolder());
}
