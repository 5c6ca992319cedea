#include <algorithm>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/BareBox2dPlayfield.h"
#include "bench/FrameTimes.h"
#include "bench/SixteenKnivesGame.h"
#include "bench/TargetFramePlayfield.h"

namespace {

// Headless simulation with drawing off, one core: a frame of play with sixteen knives stuck and
// the throw's three rays cast, as a careful player asks every frame before a throw. `framesPerSecond`
// is game frames per second of processor time; `ratio` is the game's time over the bare Box2D
// floor's (the same bodies stepped, the same rays cast), frame for frame, and `targetFrameRatio`
// over the honest floor's (the same shapes held in the target's frame, the same rays tested
// there: TargetFramePlayfield).
void BM_HeadlessPlayFrameOverBox2dFloor(benchmark::State& state) {
    SixteenKnivesGame game;
    BareBox2dPlayfield bare;
    TargetFramePlayfield honest;
    for (int i = 0; i < 10; ++i) game.Frame();
    auto* knife = BenchGame::Run().ThrowableKnife();
    double gameTime = 0.0;
    double floorTime = 0.0;
    double honestTime = 0.0;
    double clockTime = 0.0;
    bool meets = false;
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) {
        double t0 = ThreadSeconds();
        game.Frame();
        meets = knife->DecideThrow().fails;
        double t1 = ThreadSeconds();
        benchmark::DoNotOptimize(bare.Step());
        double t2 = ThreadSeconds();
        benchmark::DoNotOptimize(honest.Step());
        double t3 = ThreadSeconds();
        double t4 = ThreadSeconds();  // an empty section: the clock's own cost
        gameTime += t1 - t0;
        floorTime += t2 - t1;
        honestTime += t3 - t2;
        clockTime += t4 - t3;
    }
    bench::ReportAllocationsPerFrame(state, before);
    const double n = static_cast<double>(state.iterations());
    // Reading the thread's processor time is a system call, dear beside a floor of a microsecond:
    // each section is counted without it.
    gameTime = std::max(0.0, gameTime - clockTime);
    floorTime = std::max(0.0, floorTime - clockTime);
    honestTime = std::max(0.0, honestTime - clockTime);
    state.counters["clockUs"] = 1e6 * clockTime / n;
    state.counters["gameUs"] = 1e6 * gameTime / n;
    state.counters["floorUs"] = 1e6 * floorTime / n;
    state.counters["framesPerSecond"] = gameTime > 0.0 ? n / gameTime : 0.0;
    state.counters["floorFramesPerSecond"] = floorTime > 0.0 ? n / floorTime : 0.0;
    state.counters["ratio"] = floorTime > 0.0 ? gameTime / floorTime : 0.0;
    state.counters["floorBodies"] = bare.Bodies();
    state.counters["targetFrameFloorUs"] = 1e6 * honestTime / n;
    state.counters["targetFrameRatio"] = honestTime > 0.0 ? gameTime / honestTime : 0.0;
    benchmark::DoNotOptimize(meets);
}
BENCHMARK(BM_HeadlessPlayFrameOverBox2dFloor);

}  // namespace
