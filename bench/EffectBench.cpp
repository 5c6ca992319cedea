#include <benchmark/benchmark.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer2D.h"

#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"

namespace {

// A drawn frame at 720 x 1280 with four hit bursts in the air at all times: the four are played
// once through the run controller, which fills its pool with them, and each is played again in
// place as soon as it has ended, as a pooled effect is.
void BM_DrawnFrameWithFourHitBursts(benchmark::State& state) {
    BenchGame game("", {720, 1280});
    for (int i = 0; i < 10; ++i) game.Frame();
    auto& run = BenchGame::Run();
    const engine::Vector2 seats[] = {{-1.5f, 0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {1.5f, 0.5f}};
    for (auto seat : seats) run.PlayHitTargetParticle(seat);
    const auto& pool = run.ListHitTargetParticle();
    auto keepPlaying = [&pool] {
        for (const auto& p : pool) {
            if (p->IsPlaying()) continue;
            p->Owner().SetActive(true);
            p->Play();
        }
    };
    // Past the run controller's own plays and their put-away, and past the renderer's first look
    // at which rasters are still needed, so that every buffer has its steady size.
    for (int i = 0; i < 400; ++i) {
        keepPlaying();
        game.Frame();
    }
    // All four at their fullest at once, looked at by the renderer as it looks for the rasters
    // still needed: its lists grow to their largest size here, once, and never again.
    for (const auto& p : pool) p->Play();
    game.session->Renderer()->PrepareTextures();
    game.Frame();
    size_t particles = 0;
    uint64_t before = bench::HeapAllocations();
    for (auto _ : state) {
        keepPlaying();
        game.Frame();
        particles += pool[0]->Particles().size() + pool[1]->Particles().size() + pool[2]->Particles().size() +
                     pool[3]->Particles().size();
    }
    auto frames = static_cast<double>(state.iterations());
    state.counters["heapAllocationsPerFrame"] =
        static_cast<double>(bench::HeapAllocations() - before) / frames;
    state.counters["particlesPerFrame"] = static_cast<double>(particles) / frames;
    state.counters["pooledBursts"] = static_cast<double>(pool.size());
}
BENCHMARK(BM_DrawnFrameWithFourHitBursts)->Unit(benchmark::kMillisecond);

// The same frame undrawn: what the bursts cost the update phase alone.
void BM_UndrawnFrameWithFourHitBursts(benchmark::State& state) {
    BenchGame game;
    for (int i = 0; i < 10; ++i) game.Frame();
    auto& run = BenchGame::Run();
    for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) run.PlayHitTargetParticle({x, 0.5f});
    const auto& pool = run.ListHitTargetParticle();
    auto keepPlaying = [&pool] {
        for (const auto& p : pool) {
            if (p->IsPlaying()) continue;
            p->Owner().SetActive(true);
            p->Play();
        }
    };
    for (int i = 0; i < 90; ++i) {
        keepPlaying();
        game.Frame();
    }
    uint64_t before = bench::HeapAllocations();
    for (auto _ : state) {
        keepPlaying();
        game.Frame();
    }
    auto allocations = static_cast<double>(bench::HeapAllocations() - before);
    state.counters["heapAllocationsPerFrame"] = allocations / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UndrawnFrameWithFourHitBursts);

}  // namespace
