#pragma once
#include "app/RunOptions.h"

namespace whirlwood {

// Plays in a desktop window: real frame times (capped at 0.1 s), 60 frames per second, the
// game paused and its preferences saved while the window is in the background, saved on quit.
class WindowRunner {
public:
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
