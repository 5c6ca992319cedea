#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/BareBox2dPlayfield.h"
#include "bench/FrameTimes.h"
#include "bench/SixteenKnivesGame.h"

namespace {

// Headless simulation with drawing off, one core: a frame of play with sixteen knives stuck and
// the throw's three rays cast, as a careful player asks every frame before a throw. `framesPerSecond`
// is game frames per second of processor time; `ratio` is the game's time over the bare Box2D
// floor's (the same bodies stepped, the same rays cast), frame for frame.
void BM_HeadlessPlayFrameOverBox2dFloor(benchmark::State& state) {
    SixteenKnivesGame game;
    BareBox2dPlayfield bare;
    for (int i = 0; i < 10; ++i) game.Frame();
    auto* knife = BenchGame::Run().ThrowableKnife();
    double gameTime = 0.0;
    double floorTime = 0.0;
    bool meets = false;
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) {
        double t0 = ThreadSeconds();
        game.Frame();
        meets = knife->DecideThrow().fails;
        double t1 = ThreadSeconds();
        benchmark::DoNotOptimize(bare.Step());
        double t2 = ThreadSeconds();
        gameTime += t1 - t0;
        floorTime += t2 - t1;
    }
    bench::ReportAllocationsPerFrame(state, before);
    const double n = static_cast<double>(state.iterations());
    state.counters["gameUs"] = 1e6 * gameTime / n;
    state.counters["floorUs"] = 1e6 * floorTime / n;
    state.counters["framesPerSecond"] = gameTime > 0.0 ? n / gameTime : 0.0;
    state.counters["floorFramesPerSecond"] = floorTime > 0.0 ? n / floorTime : 0.0;
    state.counters["ratio"] = floorTime > 0.0 ? gameTime / floorTime : 0.0;
    state.counters["floorBodies"] = bare.Bodies();
    benchmark::DoNotOptimize(meets);
}
BENCHMARK(BM_HeadlessPlayFrameOverBox2dFloor);

}  // namespace
