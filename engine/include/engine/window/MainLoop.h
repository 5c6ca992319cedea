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
    // desktop that is what Run returns. In a browser Run never returns: the caller's stack stays
    // as it is while the page runs the steps, and the page ends with finish's code.
    static int Run(const std::function<Step()>& step, const std::function<void()>& pace,
                   const std::function<int()>& finish);
};

}  // namespace engine
