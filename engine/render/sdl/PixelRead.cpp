#include "render/sdl/PixelRead.h"

#include <cstring>

#include <SDL.h>

namespace engine {

namespace {

// One row. Neither pointer reaches the other's pixels: told so, the compiler does several pixels a
// step (a screen-sized read took 2.6 ms a pixel at a time).
void SwapRedAndBlue(const uint32_t* __restrict from, uint8_t* __restrict to, int pixels, uint32_t alpha) {
    for (int x = 0; x < pixels; ++x) {
        // ARGB as a word is B, G, R, A in memory; RGBA32 is R, G, B, A: red and blue trade places.
        const uint32_t p = from[x] | alpha;
        const uint32_t q = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
        std::memcpy(to + 4 * x, &q, 4);
    }
}

}  // namespace

bool ReadRgba32(const SDL_Surface* surface, const SDL_Rect& area, uint8_t* out, bool opaque) {
    if (!surface || !surface->format || !surface->pixels || !out) return false;
    const Uint32 format = surface->format->format;
    const bool keepsAlpha = format == SDL_PIXELFORMAT_ARGB8888;
    if (!keepsAlpha && format != SDL_PIXELFORMAT_RGB888) return false;
    if (area.w <= 0 || area.h <= 0 || area.x < 0 || area.y < 0 || area.x > surface->w - area.w ||
        area.y > surface->h - area.h)
        return false;
    const uint32_t alpha = keepsAlpha && !opaque ? 0u : 0xff000000u;
    for (int y = 0; y < area.h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(area.y + y) * surface->pitch) +
            area.x;
        SwapRedAndBlue(row, out + static_cast<ptrdiff_t>(y) * area.w * 4, area.w, alpha);
    }
    return true;
}

}  // namespace engine
