#include <algorithm>
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/Renderer2D.h"

#include "game/playfield/DynamicKnifeController.h"
#include "game/run/GameManager.h"

#include "bench/BenchGame.h"

namespace {

// The real game drawn at a phone's size, every frame, as the window draws it, played by a
// perfect thumb (throws only when the throw sticks).
class DrawnGame : public BenchGame {
public:
    DrawnGame(int width, int height) : BenchGame("", {width, height}) {
        Engine().SetSceneLoadedObserver([this](const std::string&) { ++loads_; });
    }

    struct StageTimes {
        double loadFrame = 0.0;      // the frame at whose end the next stage loads
        double changeLongest = 0.0;  // the longest from the stage's finish to the next one's first frame
        double longest = 0.0;        // the longest of every frame played
        bool changed = false;
    };

    // Plays on until the next stage has loaded and drawn its first frame.
    StageTimes PlayToNextStage() {
        using Clock = std::chrono::steady_clock;
        StageTimes times;
        int loadsBefore = loads_;
        bool finishing = false;
        int framesAfterLoad = -1;
        for (int frame = 0; frame < 20000 && framesAfterLoad < 1; ++frame) {
            VarnelGames::GameManager* run = VarnelGames::GameManager::Instance();
            // Play on the home screen, Restart after a loss, Skip on the revive panel.
            if (Press("PlayBtn") || Press("RestartBtn") || Press("SkipBtn")) {
            } else if (run) {
                auto* knife = run->ThrowableKnife();
                if (knife && !knife->DecideThrow().fails) Tap();
            }
            if (run) finishing = finishing || run->GameState() == VarnelGames::GameState::FinishState;
            auto t0 = Clock::now();
            Frame();
            double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            times.longest = std::max(times.longest, seconds);
            if (finishing) times.changeLongest = std::max(times.changeLongest, seconds);
            if (framesAfterLoad >= 0) {
                ++framesAfterLoad;
            } else if (loads_ != loadsBefore) {
                times.loadFrame = seconds;
                times.changed = true;
                framesAfterLoad = 0;
            }
        }
        return times;
    }

private:
    int loads_ = 0;
};

// The frame in which a cleared stage gives way to the next: the scene reloads at its end. The
// time is that frame's; `changeMs` is the longest frame from the stage's finish (the cover's fade
// included) to the new stage's first frame, `longestMs` the longest frame of the whole stage.
void BM_StageChangeFrame(benchmark::State& state) {
    DrawnGame game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The first stage starts on a cold renderer (installed after the first load); the measured
    // ones follow it, as every stage after the first does in play.
    game.PlayToNextStage();
    double change = 0.0;
    double longest = 0.0;
    for (auto _ : state) {
        DrawnGame::StageTimes t = game.PlayToNextStage();
        if (!t.changed) {
            state.SkipWithError("the stage never changed");
            break;
        }
        state.SetIterationTime(t.loadFrame);
        change = std::max(change, t.changeLongest);
        longest = std::max(longest, t.longest);
    }
    state.counters["changeMs"] = change * 1000.0;
    state.counters["longestMs"] = longest * 1000.0;
}
BENCHMARK(BM_StageChangeFrame)
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

}  // namespace
