// A data folder in a shared place (`--data-dir`) may hold links that someone else planted: a
// folder of the game's own inside it that is a link is not written through, nor emptied, and
// the run says so in one line.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

TEST(LinkedFoldersRun, AFolderOfTheGamesOwnThatIsALinkIsNeitherWrittenThroughNorEmptied) {
    struct Case {
        const char* name;
        const char* linked;  // in the data folder, a link to the victim's folder
        std::string args;    // after --data-dir
        const char* prefix;  // environment
        int exitCode;
        const char* says;
    };
    const std::string run = "--headless --seconds 2 --bot perfect";
    const Case cases[] = {
        {"a screenshot folder", "shots", run + " --screenshot-dir {data}/shots", "", 4, "shots is a link"},
        {"one reached through a link", "pictures", run + " --screenshot-dir {data}/pictures/end", "", 4,
         "pictures is a link"},
        {"the cache folder", "cache", run, "", 0, "cache is a link"},
        {"the demo's cache folder", "cache", "--seconds 2", "env -u DISPLAY -u WAYLAND_DISPLAY ", 4,
         "cache is a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path scratch = game_process::Scratch("linked", std::to_string(&c - cases));
        const fs::path data = scratch / "data";
        const fs::path victim = scratch / "victim";
        fs::create_directories(data);
        fs::create_directories(victim / "demo");
        fs::create_directories(victim / "end");
        for (const char* file : {"end.png", "demo/end.png", "end/end.png", "screenshot.png"})
            std::ofstream(victim / file) << "theirs";
        fs::create_directory_symlink(victim, data / c.linked);
        std::string args = "--data-dir " + data.string() + " " + c.args;
        for (size_t at; (at = args.find("{data}")) != std::string::npos;) args.replace(at, 6, data.string());
        const game_process::Result result = game_process::Run(c.prefix, args, scratch);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find((data / c.says).string()), std::string::npos) << result.err;
        size_t count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(victim)) {
            if (!entry.is_regular_file()) continue;
            ++count;
            EXPECT_TRUE(game_process::ReadFile(entry.path()) == "theirs") << "replaced: " << entry.path();
        }
        EXPECT_EQ(count, 4u) << "a file was added to the victim's folder, or taken from it";
        fs::remove_all(scratch);
    }
}
