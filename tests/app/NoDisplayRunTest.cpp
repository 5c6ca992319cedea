#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using game_process::Lines;

}  // namespace

// `make play` over ssh: the game says in one line that there is no display, before anything
// else speaks, runs the headless demo of the perfect player, and ends by saying where its
// pictures are. The player's own data folder is never touched.
TEST(NoDisplayRun, SaysSoFirstThenShowsTheDemoAndWhereItsPicturesAre) {
    struct Case {
        const char* name;
        const char* display;  // environment settings besides the scratch home
        const char* why;
    };
    const Case cases[] = {
        {"no display at all", "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        // An X server that is not there: SDL is asked for X11 alone, so no other back end
        // complains first.
        {"an X server that is gone", "DISPLAY=:97 ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir = game_process::Scratch("nodisplay", std::to_string(&c - cases));
        fs::path home = dir / "home";
        fs::create_directories(home);
        fs::path out = dir / "out.txt";
        std::string cmd =
            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME -u XDG_CACHE_HOME "
            "HOME=" +
            home.string() + " " + c.display + std::string(WHIRLWOOD_BINARY) + " --seconds 2 >" +
            out.string() + " 2>&1";
        int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::vector<std::string> lines = Lines(game_process::ReadFile(out));
        ASSERT_EQ(lines.size(), 2u) << game_process::ReadFile(out);
        const std::string first = "whirlwood: no display to open a window on (";
        EXPECT_EQ(lines[0].substr(0, first.size()), first) << lines[0];
        if (c.why) {
            EXPECT_EQ(lines[0],
                      first + c.why + "); running the headless demo (a perfect player, 2 s) instead");
        }
        fs::path pictures = home / ".cache" / "whirlwood" / "demo";
        EXPECT_EQ(lines[1], "whirlwood: the demo's pictures are in " + pictures.string());
        EXPECT_TRUE(fs::exists(pictures / "end.png"));
        EXPECT_TRUE(fs::exists(pictures / "000000-Prepare.png"));
        EXPECT_FALSE(fs::exists(home / ".local")) << "the player's data folder is left alone";
        fs::remove_all(dir);
    }
}
