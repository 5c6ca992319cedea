// A write cut short by a kill leaves its temporary, `<file>.part-<pid>-<serial>`, which nothing
// else would ever remove: a start sweeps those of the files it writes, in the places it writes
// them, once the process that left them is gone, and nothing else.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

TEST(LeftoversRun, AStartSweepsTheTemporariesThatKilledRunsLeftOfItsOwnFilesOnly) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string dead = std::to_string(child);
    const std::string living = std::to_string(::getpid());
    struct Run {
        const char* name;
        std::string prefix;
        std::string args;
        std::set<std::string> swept;  // from the data folder
    };
    const std::set<std::string> pictures = {"screenshot.png.part-" + dead + "-1",
                                            "cache/screenshot.png.part-" + dead + "-2"};
    std::set<std::string> windowed = pictures;
    windowed.insert("window.txt.part-" + dead + "-1");
    windowed.insert("cache/rasters/00000000000000ab-10x10.raster.part-" + dead + "-1");
    const Run runs[] = {
        {"headless", "", "--headless --frames 30", pictures},
        {"window", "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ", "--frames 30", windowed},
    };
    const std::set<std::string> kept = {
        "notes.txt.part-" + dead + "-1",           // not a file of the game's
        "window.txt.part-" + living + "-1",        // its process is alive
        "screenshot.png.part-" + dead + "-1.old",  // not of the form
        "cache/rasters/notes.raster.part-" + dead + "-1",
        "cache/screenshot.png.part-" + dead,
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        if (std::string(run.name) == "window" && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            continue;
        const fs::path scratch = game_process::Scratch("leftovers", run.name);
        const fs::path data = scratch / "data";
        fs::create_directories(data / "cache" / "rasters");
        std::set<std::string> all = kept;
        all.insert(windowed.begin(), windowed.end());
        for (const std::string& name : all) std::ofstream(data / name) << "left";
        const std::string home = "HOME=" + (scratch / "home").string() +
                                 " XDG_DATA_HOME=" + (scratch / "xdg-data").string() +
                                 " XDG_CACHE_HOME=" + (scratch / "xdg-cache").string() +
                                 " XDG_CONFIG_HOME=" + (scratch / "xdg-config").string() + " ";
        const game_process::Result result =
            game_process::Run(home + run.prefix, run.args + " --data-dir " + data.string(), scratch);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        for (const std::string& name : all) {
            EXPECT_EQ(fs::exists(data / name), run.swept.count(name) == 0) << name;
        }
        fs::remove_all(scratch);
    }
}
