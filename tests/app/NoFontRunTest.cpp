#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

// A machine without a single font: fontconfig is given a configuration that names no font
// folder, and the build's program has no fonts installed beside it. Every text would vanish, so
// the game refuses to start, in a window as headless, with one line saying what to install.
TEST(NoFontRun, WithoutAnyFontTheGameStopsWithOneLineAndCode3) {
    const fs::path dir = game_process::Scratch("nofont", "run");
    std::ofstream(dir / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
        << "<fontconfig><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";
    const std::string env = "FONTCONFIG_FILE=" + (dir / "fonts.conf").string() + " HOME=" + dir.string() +
                            " XDG_DATA_HOME=" + (dir / "xdg-data").string() +
                            " XDG_CACHE_HOME=" + (dir / "xdg-cache").string() +
                            " XDG_CONFIG_HOME=" + (dir / "xdg-config").string() +
                            " SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ";
    struct Case {
        const char* name;
        std::string args;
        bool window;
    };
    const Case cases[] = {
        {"headless", "--headless --bot perfect --seconds 1", false},
        {"gallery", "--headless --gallery " + (dir / "gallery").string(), false},
        {"window", "--frames 30 --data-dir " + (dir / "data").string(), true},
    };
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.window && !display) continue;
        const auto r = game_process::Run(env, c.args, dir);
        EXPECT_EQ(r.exitCode, 3) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find("DejaVu Sans"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("sans-serif"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("install fonts-dejavu-core"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "gallery" / "9x16" / "home.png"));
    fs::remove_all(dir);
}
