#pragma once
#include "app/RunOptions.h"

namespace whirlwood {

// Plays in a desktop window: real frame times (capped at 0.1 s), 60 frames per second, the
// game paused (see PauseControl) and its preferences saved when the window loses the player,
// saved on quit. The window opens where it was left (kPlacementFileName in the data folder,
// written when it closes) when that still fits the displays, else sized to the display.
class WindowRunner {
public:
    static constexpr const char* kPlacementFileName = "window.txt";

    explicit WindowRunner(RunOptions options) : options_(std::move(options)) {}
    // The exit code; -1 when no window can be opened here (no display), so the caller can fall
    // back to the headless demo.
    int Run();
    // Why no window could be opened.
    const std::string& Error() const { return error_; }

private:
    RunOptions options_;
    std::string error_;
};

}  // namespace whirlwood
