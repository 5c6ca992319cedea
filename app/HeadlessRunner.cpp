/*
 * Plays one game from start to finish at a fixed time step, drawing to an off-screen target. The
 * driver is prepared from the options before the session is opened, then attached to it, and only
 * then is the first scene loaded. After that the driver brackets each engine frame and decides
 * when the run ends and which exit code it gives.
 */
#include "app/HeadlessRunner.h"

#include <iostream>

#include "engine/core/Engine.h"
#include "engine/ui/UIEventSystem.h"

#include "app/GameSession.h"
#include "app/RunDriver.h"

namespace whirlwood {

namespace {
constexpr double kDefaultSeconds = 60.0;
// The headless screen: the reference portrait layout.
constexpr int kScreenWidth = 720;
constexpr int kScreenHeight = 1280;
}  // namespace

int HeadlessRunner::Run() {
    // Equality is refused too: 700 above and 580 below use up all 1280 pixels.
    if (options_.safeArea && options_.safeArea->top + options_.safeArea->bottom >= kScreenHeight) {
        std::cerr << "whirlwood: --safe-area: " << options_.safeArea->top << "," << options_.safeArea->bottom
                  << " leaves nothing of the " << kScreenHeight
                  << "-pixel-tall headless screen (see whirlwood --help)\n";
        return 2;
    }
    RunDriver driver;
    if (int code = driver.Prepare(options_)) return code;
    driver.SetDefaultSeconds(kDefaultSeconds);

    SessionOptions so;
    if (options_.contentDir) so.contentFolder = *options_.contentDir;
    if (options_.dataDir) so.dataDir = *options_.dataDir;
    so.seed = options_.seed;
    so.sets = options_.sets;
    so.ads = options_.Ads();
    so.target = engine::RenderTarget::Headless(kScreenWidth, kScreenHeight);
    so.drawEveryFrame = options_.DrawEveryFrame();
    int exitCode = 0;
    auto start = *engine::Clock::ParseIso8601(options_.ClockStart());
    auto session = GameSession::Open(std::move(so), engine::Clock::Simulated(options_.seed, start), exitCode);
    if (!session) return exitCode;
    if (int code = driver.Attach(*session)) return code;

    // Set between Open, which installs the event system, and Begin, so the insets are in place
    // before the first scene loads.
    if (options_.safeArea) engine::UIEventSystem::Of(session->Engine()).SetSafeArea(*options_.safeArea);
    session->Begin();
    engine::Engine& engine = session->Engine();
    while (!driver.Done()) {
        driver.BeforeFrame();
        // Read before RunFrame, so that AfterFrame is given the count as it stood when this frame
        // began.
        uint64_t frame = engine.FrameCount();
        engine.RunFrame(engine::Engine::kFixedDeltaTime);
        driver.AfterFrame(frame);
    }
    return driver.Finish();
}

}  // namespace whirlwood
