/*
 * Draws a raster upright and unscaled onto a 32-bit surface, row by row. Arguments and format are
 * checked first, then the raster's box is cut to the surface and the clip, and just that overlap
 * is walked. A modulated copy blends each pixel through PixelBlend; otherwise a row is split by
 * alpha, and blending is left for partly clear pixels.
 */
#include "render/sdl/UprightBlit.h"

#include <cstring>

#include <SDL.h>

#include "render/sdl/PixelBlend.h"

namespace engine {

bool BlitUprightArgb8888(const TurnedSource& source, SDL_Surface* target, const SDL_Rect& clip, int x, int y,
                         uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!source.pixels || source.width <= 0 || source.height <= 0 || source.pitch < 4 * source.width ||
        !target || !target->format || !target->pixels)
        return false;
    const Uint32 format = target->format->format;
    const bool keepsAlpha = format == SDL_PIXELFORMAT_ARGB8888;
    if (!keepsAlpha && format != SDL_PIXELFORMAT_RGB888) return false;
    SDL_Rect area{0, 0, target->w, target->h};
    const SDL_Rect box{x, y, source.width, source.height};
    // No overlap counts as done: false would send the caller to SDL for nothing.
    if (!SDL_IntersectRect(&area, &clip, &area) || !SDL_IntersectRect(&area, &box, &area)) return true;
    const PixelBlend blend(r, g, b, a, keepsAlpha);
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    for (int Y = area.y; Y < area.y + area.h; ++Y) {
        // `area` is in target coordinates, so the corner is subtracted to index the raster: with x
        // = -3 and area.x = 0, reading starts at column 3.
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source.pixels) +
                                                             static_cast<ptrdiff_t>(Y - y) * source.pitch) +
                           (area.x - x);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                               static_cast<ptrdiff_t>(Y) * target->pitch) +
                   area.x;
        const int n = area.w;
        if (blend.Modulated()) {
            for (int i = 0; i < n; ++i) blend.Over(from[i], to[i]);
            continue;
        }
        // Unmodulated, an opaque pixel is copied and a clear one left: runs of either are found
        // first and taken whole.
        int i = 0;
        // Alphas 255, 255, 0, 128 take i from 0 to 2, 3 and 4: one copy, one skip, one blend.
        while (i < n) {
            const uint32_t alpha = from[i] & pixel_blend::kAlpha;
            int j = i + 1;
            if (alpha == pixel_blend::kAlpha) {
                while (j < n && (from[j] & pixel_blend::kAlpha) == pixel_blend::kAlpha) ++j;
                std::memcpy(to + i, from + i, static_cast<size_t>(j - i) * 4);
            } else if (alpha == 0) {
                while (j < n && (from[j] & pixel_blend::kAlpha) == 0) ++j;
            } else {
                blend.Over(from[i], to[i]);
            }
            i = j;
        }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return true;
}

}  // namespace engine
