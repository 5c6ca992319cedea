#include "engine/window/MainLoop.h"

#include <emscripten.h>

#include <utility>

#include <SDL.h>

#include "engine/platform/StorageFlush.h"

namespace engine {

namespace {
struct Loop {
    std::function<MainLoop::Step()> step;
    std::function<int()> finish;
};

Loop* running = nullptr;  // kept for the page's life

void OneFrame(void* arg) {
    Loop& loop = *static_cast<Loop*>(arg);
    if (loop.step() != MainLoop::Step::Done) return;
    running = nullptr;  // the page's events find no run to step
    emscripten_cancel_main_loop();
    emscripten_force_exit(loop.finish());
}

// A hidden page gets no animation frames, so what it means is heard at once: the page going to
// the background is a phone's app going there (the run pauses and saves, as on a lost focus),
// told by one step now. A page about to go sends what was saved on to the browser's storage.
// An exit that the step ends in leaves the handler as it leaves a frame.
// clang-format off
EM_JS(void, ListenToThePage, (), {
    function hear(what) {
        try {
            what();
        } catch (e) {
            if (e !== 'unwind' && !(e instanceof ExitStatus)) throw e;
        }
    }
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') hear(_whirlwood_page_hidden);
    });
    window.addEventListener('pagehide', function() { hear(_whirlwood_page_leaving); });
    window.addEventListener('beforeunload', function() { hear(_whirlwood_page_leaving); });
});
// clang-format on
}  // namespace

// The browser paces the frames: `pace` is not called.
int MainLoop::Run(std::function<Step()> step, std::function<void()>, std::function<int()> finish) {
    running = new Loop;
    running->step = std::move(step);
    running->finish = std::move(finish);
    ListenToThePage();
    // 0 frames per second: one step per animation frame. The call does not return: emscripten
    // leaves the caller by throwing, so nothing after the call in the caller runs.
    emscripten_set_main_loop_arg(&OneFrame, running, 0, 1);
    return 0;
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void whirlwood_page_hidden() {
    if (engine::running == nullptr) return;
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    if (SDL_PushEvent(&background) == 1) engine::OneFrame(engine::running);
}

extern "C" EMSCRIPTEN_KEEPALIVE void whirlwood_page_leaving() { engine::StorageFlush::RequestAll(); }
