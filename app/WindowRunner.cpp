#include "app/WindowRunner.h"

#include <algorithm>
#include <chrono>

#include <SDL.h>

#include "engine/render/Renderer2D.h"
#include "engine/render/Window.h"

#include "app/GameSession.h"
#include "app/RunDriver.h"

namespace whirlwood {

namespace {
constexpr double kLongestFrame = 0.1;  // a stall plays on as one frame of 0.1 s, not a jump
}

int WindowRunner::Run() {
    RunDriver driver;
    if (int code = driver.Prepare(options_)) return code;
    auto window = engine::Window::Open({}, error_);
    if (!window) return -1;

    SessionOptions so;
    if (options_.contentDir) so.contentFolder = *options_.contentDir;
    if (options_.dataDir) so.dataDir = *options_.dataDir;
    so.playerData = true;
    so.seed = options_.seed;
    so.sets = options_.sets;
    so.ads = options_.Ads();
    so.target = window->Target();
    so.drawEveryFrame = true;
    so.backgroundSaving = true;
    so.audio = true;
    so.window = true;
    int exitCode = 0;
    auto session = GameSession::Open(std::move(so), engine::Clock::Real(), exitCode);
    if (!session) return exitCode;
    if (int code = driver.Attach(*session)) return code;
    engine::Engine& engine = session->Engine();
    engine::Renderer2D& renderer = *session->Renderer();
    session->Begin();

    bool scripted = options_.bot != "none" || options_.taps || options_.frames || options_.seconds;
    bool paused = false;
    auto last = std::chrono::steady_clock::now();
    while (!driver.Done()) {
        engine::WindowSignals signals = window->PumpEvents(engine.GetInput());
        if (signals.quit) {
            driver.Quit();
            break;
        }
        if ((signals.focusLost || signals.willEnterBackground) && !paused) {
            // A run played by a script (a bot, a replay, a frame limit) goes on: it must end by
            // itself, and nobody's thumb is on it.
            paused = !scripted;
            session->Prefs().Save();
        }
        if (signals.focusGained || signals.didEnterForeground) paused = false;
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (!paused) {
            driver.BeforeFrame();
            uint64_t frame = engine.FrameCount();
            engine.RunFrame(std::clamp(dt, 0.0, kLongestFrame));
            driver.AfterFrame(frame);
            renderer.Present();
        } else {
            // In the background: keep the window alive, spend nothing, but never leave a stale
            // or shifted picture after a resize or an expose.
            if (signals.resized || signals.exposed) {
                renderer.Redraw();
                renderer.Present();
            }
            SDL_Delay(50);
        }
        window->PaceFrame();
    }
    int code = driver.Finish();
    session.reset();  // the engine's textures belong to the window's renderer
    return code;
}

}  // namespace whirlwood
