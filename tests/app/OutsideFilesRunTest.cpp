#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

size_t LineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Bounded: a start that waits for good ends as `timeout` ends it (exit 124, or 137 when the
// game takes SIGTERM for a request to quit and is still waiting), not the test run.
game_process::Result RunBounded(const std::string& prefix, const std::string& args, const fs::path& scratch) {
    return game_process::Run("timeout -k 5 60 env " + prefix + " ", args, scratch);
}

}  // namespace

// A progress file of two gigabytes ended every start in std::bad_alloc (exit 134) and stayed where
// it was, so every start after ended the same way. It is moved aside unread, once, and the game
// plays.
TEST(OutsideFilesRun, AGiantProgressFileIsMovedAsideOnceAndTheGamePlays) {
    const fs::path dir = game_process::Scratch("outside", "giant-store");
    const fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "preferences.txt").close();
    fs::resize_file(data / "preferences.txt", uint64_t{2} << 30);  // sparse: no room on the disk
    const std::string args = "--headless --bot perfect --frames 60 --data-dir " + data.string();

    const auto first = RunBounded("", args, dir);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(LineCount(first.err), 1u) << first.err;
    EXPECT_NE(first.err.find("2147483648 bytes"), std::string::npos) << first.err;
    EXPECT_EQ(fs::file_size(data / "preferences.txt.damaged-1"), uint64_t{2} << 30);

    const auto second = RunBounded("", args, dir);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err, "");
    EXPECT_FALSE(fs::exists(data / "preferences.txt.damaged-2"));
    fs::remove_all(dir);
}

// Ten million lines of --taps took 1.6 GB and half a minute to load; they are refused at once.
TEST(OutsideFilesRun, ATapsFileOfTenMillionLinesIsRefusedAtOnce) {
    const fs::path dir = game_process::Scratch("outside", "taps");
    {
        std::ofstream out(dir / "taps.txt", std::ios::binary);
        std::string block;
        for (int i = 0; i < 10000; ++i) block += "1 tap\n";
        for (int i = 0; i < 1000; ++i) out << block;
    }
    const auto run = RunBounded("", "--headless --frames 60 --taps " + (dir / "taps.txt").string(), dir);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(LineCount(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("10000000 lines, more than 1000000"), std::string::npos) << run.err;
    fs::remove_all(dir);
}

// A named pipe under a raster's name in the cache hung the window at its start for good; it is
// read as a raster missing, said in one line each, and the picture is rasterised again.
TEST(OutsideFilesRun, NamedPipesInTheRasterCacheNeitherHangTheWindowNorStay) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path dir = game_process::Scratch("outside", "raster-pipes");
    const fs::path data = dir / "data";
    const std::string window =
        "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 HOME=" + dir.string() +
        " XDG_CONFIG_HOME=" + (dir / "config").string() + " XDG_DATA_HOME=" + (dir / "share").string() +
        " XDG_CACHE_HOME=" + (dir / "cache").string();
    const std::string args = "--frames 5 --data-dir " + data.string();
    const auto first = RunBounded(window, args, dir);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    std::vector<fs::path> rasters;
    for (const auto& entry : fs::directory_iterator(data / "cache" / "rasters")) {
        if (entry.path().extension() == ".raster") rasters.push_back(entry.path());
    }
    ASSERT_FALSE(rasters.empty());
    for (const fs::path& raster : rasters) {
        fs::remove(raster);
        ASSERT_EQ(::mkfifo(raster.c_str(), 0644), 0);
    }

    const auto second = RunBounded(window, args, dir);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.err.find("named pipe"), std::string::npos) << second.err;
    for (const fs::path& raster : rasters) {
        EXPECT_NE(second.err.find(raster.string()), std::string::npos) << raster;
        EXPECT_TRUE(fs::is_regular_file(raster)) << raster << " is written anew";
    }
    fs::remove_all(dir);
}
