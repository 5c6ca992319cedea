#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/window/WindowPlacementFile.h"

#include "support/GameProcess.h"
#include "support/PrivateDisplay.h"

namespace fs = std::filesystem;

namespace {

// A desktop whose window manager draws title bars (openbox), on a screen of 1024 x 768.
std::unique_ptr<PrivateDisplay> Desktop(const fs::path& dir) {
    std::string why;
    auto display = PrivateDisplay::Start({1024, 768, true, dir / "home"}, why);
    if (!display) std::cerr << "no desktop with a window manager: " << why << "\n";
    return display;
}

}  // namespace

// Under a window manager the window's inside lies below its title bar: a start that puts the
// window back where the last one left it must not move it down by one title bar each time.
TEST(WindowManagerRun, TheWindowStaysPutOverThreeStarts) {
    fs::path dir = game_process::Scratch("window-manager", "place");
    auto display = Desktop(dir);
    if (!display) GTEST_SKIP() << "openbox cannot run here";
    const std::string prefix =
        display->Environment() +
        "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy ";

    struct Case {
        const char* name;
        std::optional<std::string> file;  // window.txt before the first start
    };
    const Case cases[] = {
        {"a first start", std::nullopt},
        {"the place of the report", "whirlwood-window 1\n500 78 367 652 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path data = dir / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        if (c.file) std::ofstream(data / "window.txt") << *c.file;
        std::optional<engine::WindowPlacement> expected;
        if (c.file) expected = engine::WindowPlacementFile::Decode(*c.file);
        for (int start = 1; start <= 3; ++start) {
            auto r = game_process::Run(prefix, "--frames 5 --data-dir " + data.string(), dir);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            auto left = engine::WindowPlacementFile::Load(data / "window.txt");
            ASSERT_TRUE(left.has_value()) << "start " << start;
            EXPECT_FALSE(left->fullScreen);
            if (expected) {
                EXPECT_EQ(engine::WindowPlacementFile::Encode(*left),
                          engine::WindowPlacementFile::Encode(*expected))
                    << "start " << start;
            }
            expected = left;
        }
    }
    fs::remove_all(dir);
}
