#include "app/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include <SDL.h>

#include "engine/render/Renderer2D.h"
#include "engine/render/Window.h"

#include "app/GameSession.h"

namespace whirlwood {

namespace {
constexpr double kLongestFrame = 0.1;  // a stall plays on as one frame of 0.1 s, not a jump
}

int WindowRunner::Run() {
    auto window = engine::Window::Open({}, error_);
    if (!window) return -1;
    int exitCode = 0;
    auto session = GameSession::Open(options_, window->Target(), engine::Clock::Real(), exitCode);
    if (!session) return exitCode;
    engine::Engine& engine = session->Engine();
    session->Begin();

    bool paused = false;
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        engine::WindowSignals signals = window->PumpEvents(engine.GetInput());
        if (signals.quit || engine.QuitRequested()) break;
        if ((signals.focusLost || signals.willEnterBackground) && !paused) {
            paused = true;
            session->Prefs().Save();
        }
        if (signals.focusGained || signals.didEnterForeground) paused = false;
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (!paused) {
            engine.RunFrame(std::clamp(dt, 0.0, kLongestFrame));
            session->Renderer().Present();
        } else {
            SDL_Delay(50);  // in the background: keep the window alive, spend nothing
        }
        window->PaceFrame();
    }
    session->Prefs().Save();
    session.reset();  // the engine's textures belong to the window's renderer
    return 0;
}

}  // namespace whirlwood
