#include <iostream>

#include "engine/platform/Folders.h"

#include "app/HeadlessRunner.h"
#include "app/RunOptions.h"
#include "app/WindowRunner.h"

int main(int argc, char** argv) {
    whirlwood::RunOptions options;
    if (auto exitCode = whirlwood::RunOptions::Parse(argc, argv, options)) return *exitCode;
    if (options.headless) return whirlwood::HeadlessRunner(std::move(options)).Run();

    whirlwood::WindowRunner window(options);
    int windowed = window.Run();
    if (windowed >= 0) return windowed;

    // No display: show what the game does through a headless demo and its pictures.
    std::optional<std::filesystem::path> dataDir;
    if (options.dataDir) dataDir = *options.dataDir;
    auto pictures = engine::Folders::Resolve(dataDir).CacheFolder() / "demo";
    options.headless = true;
    options.bot = "perfect";
    options.seconds = 60.0;
    options.screenshotDir = pictures.string();
    options.screenshotEveryState = true;
    std::cerr << "whirlwood: no display to open a window on (" << window.Error()
              << "); running the headless demo (a perfect player, 60 s) instead\n";
    int code = whirlwood::HeadlessRunner(std::move(options)).Run();
    if (code == 0) std::cerr << "whirlwood: the demo's pictures are in " << pictures.string() << "\n";
    return code;
}
