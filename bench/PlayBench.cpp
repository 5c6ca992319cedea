#include <benchmark/benchmark.h>

#include "game/playfield/DynamicKnifeController.h"

#include "bench/BenchGame.h"
#include "tests/support/StageToml.h"

namespace {

// Fourteen knives stuck in the target and the fifteenth, the most a stage hands out, ready.
struct FourteenKnives : BenchGame {
    FourteenKnives() : BenchGame(UniformStages(15, 90)) {
        Tap();  // Play
        Frame();
        for (int frames = 0; Run().KnifeCount() > 1 && frames < 20000; ++frames) {
            auto* knife = Run().ThrowableKnife();
            if (knife && !knife->DecideThrow().fails) Tap();
            Frame();
        }
        while (!Run().ThrowableKnife()) Frame();
    }
};

void BM_PlayFrameWithFourteenKnivesStuck(benchmark::State& state) {
    FourteenKnives game;
    for (auto _ : state) game.Frame();
    state.counters["knivesLeft"] = game.Run().KnifeCount();
}
BENCHMARK(BM_PlayFrameWithFourteenKnivesStuck);

void BM_ThrowDecision(benchmark::State& state) {
    FourteenKnives game;
    auto* knife = game.Run().ThrowableKnife();
    for (auto _ : state) benchmark::DoNotOptimize(knife->DecideThrow());
}
BENCHMARK(BM_ThrowDecision);

}  // namespace
