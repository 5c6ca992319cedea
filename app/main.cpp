#include <iostream>
#include <sstream>
#include <system_error>

#include "engine/jobs/JobPool.h"
#include "engine/platform/Folders.h"
#include "engine/window/Window.h"

#include "app/GalleryRunner.h"
#include "app/HeadlessRunner.h"
#include "app/RunOptions.h"
#include "app/WindowRunner.h"

namespace {

// No display: show what the game does through a headless demo of a perfect player. It keeps
// its data in a fresh temporary folder, never the player's own; its pictures replace the last
// demo's in the cache folder's demo/. Our line comes first, before anything else is said, and
// the last one says where the pictures are.
int RunDemo(whirlwood::RunOptions options, const std::string& why) {
    std::optional<std::filesystem::path> dataDir;
    if (options.dataDir) dataDir = *options.dataDir;
    const engine::Folders folders = engine::Folders::Resolve(dataDir);
    std::filesystem::path pictures = folders.CacheFolder() / "demo";
    if (options.screenshotDir) {
        pictures = *options.screenshotDir;
    } else {
        // The last demo's pictures go, but never through a link planted at cache/ or demo/: that
        // would empty a folder somebody else chose.
        std::string refused;
        if (!folders.IsOwnFolder(pictures, refused)) {
            std::cerr << "whirlwood: cannot keep the demo's pictures: " << refused << std::endl;
            return 4;
        }
        std::error_code ignored;
        std::filesystem::remove_all(pictures, ignored);
    }
    options.headless = true;
    if (options.bot == "none" && !options.taps) options.bot = "perfect";
    if (!options.frames && !options.seconds) options.seconds = 60.0;
    options.screenshotDir = pictures.string();
    options.screenshotEveryState = true;
    std::ostringstream who;
    if (options.taps) {
        who << "a replay";
    } else {
        who << "a " << options.bot << " player";
    }
    if (options.frames) {
        who << ", " << *options.frames << " frames";
    } else {
        who << ", " << *options.seconds << " s";
    }
    std::string reason = why.rfind("no display: ", 0) == 0 ? why.substr(12) : why;
    std::cerr << "whirlwood: no display to open a window on (" << reason << "); running the headless demo ("
              << who.str() << ") instead" << std::endl;
    int code = whirlwood::HeadlessRunner(std::move(options)).Run();
    if (code == 0) std::cerr << "whirlwood: the demo's pictures are in " << pictures.string() << std::endl;
    return code;
}

int Run(int argc, char** argv) {
    whirlwood::RunOptions options;
    if (auto exitCode = whirlwood::RunOptions::Parse(argc, argv, options)) return *exitCode;
    if (options.gallery) return whirlwood::GalleryRunner(std::move(options)).Run();
    if (options.headless) return whirlwood::HeadlessRunner(std::move(options)).Run();
    // Known before SDL is started: its own attempts to find a display would speak first.
    if (auto missing = engine::Window::MissingDisplay()) return RunDemo(std::move(options), *missing);

    whirlwood::WindowRunner window(options);
    int windowed = window.Run();
    if (windowed >= 0) return windowed;
    return RunDemo(std::move(options), window.Error());
}

}  // namespace

// Every run ends here, and the process's background work with it: the job pool runs what it still
// holds (the sounds made for a window that never opened, say) and stops its workers. The store
// and the picture writer have waited for their own jobs already, as they went.
int main(int argc, char** argv) {
    const int code = Run(argc, argv);
    engine::JobPool::Shared().Shutdown();
    return code;
}
