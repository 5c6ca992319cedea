#pragma once
#include <functional>

namespace engine {

// Who owns the loop of a windowed run. On the desktop it is ours: the steps run one after the
// other, paced by `pace`, and a paused step waits a little first, so that nothing spins. In a
// browser the page owns it: the browser calls one step per animation frame, which paces them
// itself, and a slow frame is never made up by running several.
class MainLoop {
public:
    enum class Step {
        Frame,   // a frame ran
        Paused,  // nothing ran: the game is paused
        Done,    // the run is over
    };

    // Runs `step` until it says Done, then `finish`, whose code is the run's exit code. On the
    // desktop that is what Run returns. In a browser Run never returns, and the page ends with
    // finish's code; the caller's stack is gone by the first step, so the three must own what
    // they use.
    static int Run(std::function<Step()> step, std::function<void()> pace, std::function<int()> finish);
};

}  // namespace engine
