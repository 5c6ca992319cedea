#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// The environment of a run on a machine whose fontconfig knows only `fonts` (copied from
// DejaVu's folder), with HOME and the XDG folders in `dir`; the build's program has no fonts
// installed beside it.
std::string FontMachine(const fs::path& dir, const std::vector<std::string>& fonts) {
    fs::create_directories(dir / "fonts");
    for (const std::string& font : fonts)
        fs::copy_file(fs::path(WHIRLWOOD_DEJAVU_FOLDER) / font, dir / "fonts" / font);
    std::ofstream(dir / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
        << "<fontconfig><dir>" << (dir / "fonts").string() << "</dir><cachedir>" << (dir / "cache").string()
        << "</cachedir></fontconfig>\n";
    return "FONTCONFIG_FILE=" + (dir / "fonts.conf").string() + " HOME=" + dir.string() +
           " XDG_DATA_HOME=" + (dir / "xdg-data").string() +
           " XDG_CACHE_HOME=" + (dir / "xdg-cache").string() +
           " XDG_CONFIG_HOME=" + (dir / "xdg-config").string() +
           " SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ";
}

}  // namespace

// Without a single font every text would vanish, so the game refuses to start, in a window as
// headless, with one line saying what to install.
TEST(FontRun, WithoutAnyFontTheGameStopsWithOneLineAndCode3) {
    const fs::path dir = game_process::Scratch("font", "none");
    const std::string env = FontMachine(dir, {});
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

// A machine whose only font has no bold face still shows every text: bold in the regular face,
// which one line owns up to.
TEST(FontRun, AFontWithoutItsBoldDrawsBoldTextInTheRegularFace) {
    const fs::path dir = game_process::Scratch("font", "nobold");
    const auto r =
        game_process::Run(FontMachine(dir, {"DejaVuSerif.ttf"}), "--headless --bot perfect --seconds 1", dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "whirlwood: no bold face beside " + (dir / "fonts/DejaVuSerif.ttf").string() +
                         "; bold text is drawn in it too\n");
    fs::remove_all(dir);
}
