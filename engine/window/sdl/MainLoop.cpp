#include "engine/window/MainLoop.h"

#include <chrono>
#include <thread>

namespace engine {

int MainLoop::Run(std::function<Step()> step, std::function<void()> pace, std::function<int()> finish) {
    for (;;) {
        const Step next = step();
        if (next == Step::Done) break;
        // Nothing runs and nothing is spent while paused; the overlay stays on screen.
        if (next == Step::Paused) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pace();
    }
    return finish();
}

}  // namespace engine
