// What the game-over panel's first frame pays for the picture of the lost throw: a screen-sized
// image (1081 x 1921) made a raster of SDL's software renderer, beside its floor, the same
// pixels converted once into a streaming texture of that renderer's format.
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/render/DrawItem.h"
#include "engine/render/Image.h"

#include "render/sdl/TextureCache.h"

namespace {

constexpr int kWidth = 1081;
constexpr int kHeight = 1921;

engine::Image ScreenImage() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(i * 7 + 3);
    return engine::Image::FromRgba(kWidth, kHeight, std::move(rgba));
}

struct SoftwareTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~SoftwareTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

void BM_ScreenImageUpload(benchmark::State& state) {
    SoftwareTarget target;
    if (!target.renderer) return state.SkipWithError("no software renderer");
    const engine::Image image = ScreenImage();
    engine::DrawItem item;
    item.kind = engine::DrawItem::Kind::Image;
    item.image = &image;
    engine::TextureCache cache(target.renderer);
    for (auto _ : state) {
        if (!cache.Get(item)) return state.SkipWithError("no raster");
        state.PauseTiming();
        cache.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScreenImageUpload)->Unit(benchmark::kMillisecond);

// The floor: one conversion of the image's pixels into the texture's own.
void BM_ScreenImageUploadFloor(benchmark::State& state) {
    SoftwareTarget target;
    if (!target.renderer) return state.SkipWithError("no software renderer");
    const engine::Image image = ScreenImage();
    for (auto _ : state) {
        SDL_Texture* texture = SDL_CreateTexture(target.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
        void* pixels = nullptr;
        int pitch = 0;
        if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
            return state.SkipWithError("no texture");
        SDL_ConvertPixels(kWidth, kHeight, SDL_PIXELFORMAT_RGBA32, image.Rgba().data(), kWidth * 4,
                          SDL_PIXELFORMAT_ARGB8888, pixels, pitch);
        SDL_UnlockTexture(texture);
        benchmark::DoNotOptimize(pixels);
        state.PauseTiming();
        SDL_DestroyTexture(texture);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScreenImageUploadFloor)->Unit(benchmark::kMillisecond);

}  // namespace
