#include <benchmark/benchmark.h>

#include "game/playfield/DynamicKnifeController.h"

#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"
#include "tests/support/StageToml.h"

namespace {

// Sixteen knives stuck in the target and the seventeenth ready: more than a stage record may
// hand out, so the records are made here rather than read.
struct SixteenKnives : BenchGame {
    static VarnelGames::StageData Stages() {
        VarnelGames::StageData stages = Parse(UniformStages(5, 90));
        stages.normal.front().MinKnifeNumber = 17;
        stages.normal.front().MaxKnifeNumber = 17;
        return stages;
    }

    SixteenKnives() : BenchGame(Stages()) {
        Press("PlayBtn");
        Frame();
        for (int frames = 0; Run().KnifeCount() > 1 && frames < 20000; ++frames) {
            auto* knife = Run().ThrowableKnife();
            if (knife && !knife->DecideThrow().fails) Tap();
            Frame();
        }
        while (!Run().ThrowableKnife()) Frame();
    }
};

void BM_PlayFrameWithSixteenKnivesStuck(benchmark::State& state) {
    SixteenKnives game;
    for (int i = 0; i < 10; ++i) game.Frame();
    uint64_t before = bench::HeapAllocations();
    for (auto _ : state) game.Frame();
    bench::ReportAllocationsPerFrame(state, before);
    state.counters["knivesLeft"] = game.Run().KnifeCount();
}
BENCHMARK(BM_PlayFrameWithSixteenKnivesStuck);

void BM_ThrowDecision(benchmark::State& state) {
    SixteenKnives game;
    auto* knife = game.Run().ThrowableKnife();
    for (auto _ : state) benchmark::DoNotOptimize(knife->DecideThrow());
}
BENCHMARK(BM_ThrowDecision);

}  // namespace
