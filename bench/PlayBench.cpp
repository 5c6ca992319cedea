/*
 * Measures a whole undrawn frame and a lone throw decision, both with sixteen knives stuck.
 */
#include <benchmark/benchmark.h>

#include "game/playfield/DynamicKnifeController.h"

#include "bench/AllocationCounter.h"
#include "bench/SixteenKnivesGame.h"

namespace {

using SixteenKnives = SixteenKnivesGame;

void BM_PlayFrameWithSixteenKnivesStuck(benchmark::State& state) {
    SixteenKnives game;
    for (int i = 0; i < 10; ++i) game.Frame();
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) game.Frame();
    bench::ReportAllocationsPerFrame(state, before);
    state.counters["knivesLeft"] = game.Run().KnifeCount();
}
BENCHMARK(BM_PlayFrameWithSixteenKnivesStuck);

void BM_ThrowDecision(benchmark::State& state) {
    SixteenKnives game;
    // The game's constructor runs frames until a throwable knife exists, so this is not null. No
    // frame runs in the loop, so play stands still between decisions.
    auto* knife = game.Run().ThrowableKnife();
    for (auto _ : state) benchmark::DoNotOptimize(knife->DecideThrow());
}
BENCHMARK(BM_ThrowDecision);

}  // namespace
