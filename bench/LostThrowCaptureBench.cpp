// What the frame of a lost throw pays at its end for the picture of it, at 1081 x 1921 on SDL's
// software renderer: the view's pixels read into an RGB picture and handed to the background
// writer (its encoding is off the frame). Beside it its floor: a fresh buffer of the view's size
// and one copy of its pixels into it, the least any picture of a frame about to be overwritten
// needs.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/render/Renderer2D.h"

#include "bench/BenchGame.h"

namespace {

constexpr int kWidth = 1081;
constexpr int kHeight = 1921;

void BM_LostThrowCapture(benchmark::State& state) {
    BenchGame game("", {kWidth, kHeight});
    game.Press("PlayBtn");
    for (int i = 0; i < 70; ++i) game.Frame();  // the cover has faded out: play as it looks
    engine::Renderer2D& renderer = *game.session->Renderer();
    renderer.SetBackgroundPngWrites(true);
    const std::filesystem::path file = game.session->Folders().CacheFolder() / "capture.png";
    int pixels = 0;
    for (auto _ : state) {
        engine::Renderer2D::PngCapture shot = renderer.CaptureToPng(file, false);
        pixels = shot.picture.Width() * shot.picture.Height();
        state.PauseTiming();
        renderer.WaitForPngWrites();
        shot = {};
        state.ResumeTiming();
    }
    state.counters["pixels"] = pixels;
}
BENCHMARK(BM_LostThrowCapture)->Unit(benchmark::kMillisecond);

void BM_LostThrowCaptureFloor(benchmark::State& state) {
    BenchGame game("", {kWidth, kHeight});
    game.Press("PlayBtn");
    for (int i = 0; i < 70; ++i) game.Frame();
    engine::Renderer2D& renderer = *game.session->Renderer();
    const engine::PixelRect view = renderer.LastMapping().ViewRect();
    // The frame as it lies in the target, 4 bytes a pixel.
    int w = 0;
    int h = 0;
    std::vector<uint8_t> frame = renderer.ReadPixels(w, h);
    if (frame.empty()) return state.SkipWithError("nothing drawn");
    const size_t bytes = static_cast<size_t>(view.w) * static_cast<size_t>(view.h) * 4;
    for (auto _ : state) {
        std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes]);
        std::memcpy(copy.get(), frame.data(), bytes);
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    state.counters["pixels"] = static_cast<double>(view.w) * view.h;
}
BENCHMARK(BM_LostThrowCaptureFloor)->Unit(benchmark::kMillisecond);

}  // namespace
