#include "engine/window/MainLoop.h"

#include <emscripten.h>

namespace engine {

namespace {
struct Loop {
    const std::function<MainLoop::Step()>* step = nullptr;
    const std::function<int()>* finish = nullptr;
};

void OneFrame(void* arg) {
    const Loop& loop = *static_cast<Loop*>(arg);
    if ((*loop.step)() != MainLoop::Step::Done) return;
    emscripten_cancel_main_loop();
    emscripten_force_exit((*loop.finish)());
}
}  // namespace

// The browser paces the frames: `pace` is not called. The loop's callbacks live on the
// caller's stack, which the simulated infinite loop keeps as it is.
int MainLoop::Run(const std::function<Step()>& step, const std::function<void()>&,
                  const std::function<int()>& finish) {
    static Loop loop;
    loop.step = &step;
    loop.finish = &finish;
    // 0 frames per second: one step per animation frame.
    emscripten_set_main_loop_arg(&OneFrame, &loop, 0, 1);
    return 0;  // not reached: the call above does not return
}

}  // namespace engine
