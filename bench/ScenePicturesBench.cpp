#include <chrono>

#include <benchmark/benchmark.h>

#include "engine/render/Renderer2D.h"

#include "bench/BenchGame.h"

namespace {

// Every picture the game screen and its templates may draw, rasterised anew side by side as a
// scene load does (the job pool's workers and the loading thread), at a phone's size; no raster
// folder, so each iteration rasterises them all.
void BM_RasteriseTheGameScreensPictures(benchmark::State& state) {
    BenchGame game("", {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    engine::Renderer2D& renderer = *game.session->Renderer();
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        renderer.DropTextures();
        const uint64_t before = renderer.Rasterisations();
        const auto t0 = Clock::now();
        renderer.PrepareTextures();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (renderer.Rasterisations() == before) {
            state.SkipWithError("nothing was rasterised");
            break;
        }
    }
}
BENCHMARK(BM_RasteriseTheGameScreensPictures)
    ->Args({720, 1280})
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace
