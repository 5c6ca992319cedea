#include "engine/window/MainLoop.h"

#include <emscripten.h>

#include <utility>

namespace engine {

namespace {
struct Loop {
    std::function<MainLoop::Step()> step;
    std::function<int()> finish;
};

void OneFrame(void* arg) {
    Loop& loop = *static_cast<Loop*>(arg);
    if (loop.step() != MainLoop::Step::Done) return;
    emscripten_cancel_main_loop();
    emscripten_force_exit(loop.finish());
}
}  // namespace

// The browser paces the frames: `pace` is not called. The loop is kept for the page's life.
int MainLoop::Run(std::function<Step()> step, std::function<void()>, std::function<int()> finish) {
    static Loop* loop = new Loop;
    loop->step = std::move(step);
    loop->finish = std::move(finish);
    // 0 frames per second: one step per animation frame. The call does not return: emscripten
    // leaves the caller by throwing, so nothing after the call in the caller runs.
    emscripten_set_main_loop_arg(&OneFrame, loop, 0, 1);
    return 0;
}

}  // namespace engine
