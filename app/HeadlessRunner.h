#pragma once
#include "app/RunOptions.h"

namespace whirlwood {

// Runs the game without a window or audio device: every frame lasts exactly 1/60 s and nothing
// reads the wall clock, so the same seed, content and input give the same trace.
class HeadlessRunner {
public:
    explicit HeadlessRunner(RunOptions options) : options_(std::move(options)) {}
    // The process exit code: 0 done, 2 bad command line, 3 bad content, 4 something could not
    // be written (the preferences at the end, the trace).
    int Run();

private:
    RunOptions options_;
};

}  // namespace whirlwood
