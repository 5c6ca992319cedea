/*
 * Times a game frame while four hit bursts stay in the air, once drawn and once undrawn. Each
 * benchmark builds its own game, lets it settle for ten frames and warms the bursts up before the
 * heap count is taken, so only the timed loop's allocations are reported.
 */
#include <benchmark/benchmark.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer2D.h"

#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"
#include "bench/FourHitBursts.h"

namespace {

// A drawn frame at 720 x 1280 with four hit bursts in the air at all times.
void BM_DrawnFrameWithFourHitBursts(benchmark::State& state) {
    BenchGame game("", {720, 1280});
    for (int i = 0; i < 10; ++i) game.Frame();
    FourHitBursts bursts(game);
    bursts.WarmUp(400);
    const auto& pool = bursts.Pool();
    size_t particles = 0;
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) {
        bursts.Frame();
        // Indexing 0 to 3 relies on the pool holding at least four bursts, which the four plays in
        // the FourHitBursts constructor are there to fill.
        particles += pool[0]->Particles().size() + pool[1]->Particles().size() + pool[2]->Particles().size() +
                     pool[3]->Particles().size();
    }
    bench::ReportAllocationsPerFrame(state, before);
    // A mean over frames of all four bursts together: 30 particles in each would give 120.
    state.counters["particlesPerFrame"] =
        static_cast<double>(particles) / static_cast<double>(state.iterations());
    state.counters["pooledBursts"] = static_cast<double>(pool.size());
}
BENCHMARK(BM_DrawnFrameWithFourHitBursts)->Unit(benchmark::kMillisecond);

// The same frame undrawn: what the bursts cost the update phase alone.
void BM_UndrawnFrameWithFourHitBursts(benchmark::State& state) {
    BenchGame game;
    for (int i = 0; i < 10; ++i) game.Frame();
    FourHitBursts bursts(game);
    bursts.WarmUp(90);
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) bursts.Frame();
    bench::ReportAllocationsPerFrame(state, before);
}
BENCHMARK(BM_UndrawnFrameWithFourHitBursts);

}  // namespace
