#include "render/sdl/BlendFill.h"

#include <cstring>

#include <SDL.h>

namespace engine {

namespace {

// Sixteen bytes (four pixels) at a time, each channel widened to 16 bits for the products.
typedef uint8_t Bytes __attribute__((vector_size(16)));
typedef uint16_t Wide __attribute__((vector_size(32)));

// SDL's (a * b) / 255 on products up to 255 * 255: exact for every x below 65535.
inline unsigned Div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

}  // namespace

bool BlendFillArgb8888(SDL_Surface* surface, const SDL_Rect& rect, uint8_t r, uint8_t g, uint8_t b,
                       uint8_t a) {
    if (!surface || !surface->format) return false;
    // SDL's fill of an XRGB8888 surface (a window's, on most X servers) blends the colours the
    // same way and writes 0 in the unused byte.
    const bool keepsAlpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (!keepsAlpha && surface->format->format != SDL_PIXELFORMAT_RGB888) return false;
    SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&rect, &whole, &area)) return true;
    // Each channel becomes (255 - a) * it / 255 plus the colour's share, premultiplied by alpha;
    // alpha gains a itself, as SDL's fill has it.
    const unsigned inva = 255u - a;
    const Uint32 share = (keepsAlpha ? Uint32{a} << 24 : 0u) | (Div255(unsigned{r} * a) << 16) |
                         (Div255(unsigned{g} * a) << 8) | Div255(unsigned{b} * a);
    Bytes shares;
    for (int i = 0; i < 4; ++i) std::memcpy(reinterpret_cast<uint8_t*>(&shares) + 4 * i, &share, 4);
    const uint16_t keepA = keepsAlpha ? static_cast<uint16_t>(inva) : 0;
    const uint16_t k = static_cast<uint16_t>(inva);
    const Wide keep = {k, k, k, keepA, k, k, k, keepA, k, k, k, keepA, k, k, k, keepA};
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch +
                    static_cast<ptrdiff_t>(area.x) * 4;
        int x = 0;
        for (; x + 4 <= area.w; x += 4) {
            Bytes d;
            std::memcpy(&d, row + 4 * x, sizeof d);
            // Div255 lane by lane (written out: a vector this wide is not passed to a function).
            const Wide product = __builtin_convertvector(d, Wide) * keep;
            Wide kept = (product + 1 + (product >> 8)) >> 8;
            Bytes out = __builtin_convertvector(kept, Bytes) + shares;
            std::memcpy(row + 4 * x, &out, sizeof out);
        }
        for (; x < area.w; ++x) {
            Uint32 p;
            std::memcpy(&p, row + 4 * x, 4);
            Uint32 out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const unsigned kept = shift == 24 && !keepsAlpha ? 0u : inva;
                unsigned channel = Div255(kept * ((p >> shift) & 0xffu)) + ((share >> shift) & 0xffu);
                out |= Uint32{channel} << shift;
            }
            std::memcpy(row + 4 * x, &out, 4);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace engine
