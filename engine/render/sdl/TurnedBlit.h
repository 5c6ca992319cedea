#pragma once
#include <cstdint>

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Surface;

namespace engine {

// A raster's pixels as 32-bit ARGB words, rows `pitch` bytes apart.
struct TurnedSource {
    const void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// What SDL's software renderer does for SDL_RenderCopyExF of a whole raster at its own size,
// blended, smoothly sampled, turned `angle` degrees clockwise about its middle and mirrored as
// asked, then tinted by `r`, `g`, `b` and faded by `a`: the same pixels to the bit, without the
// two surfaces SDL makes for every such copy (the turned picture, then its blend) and only over
// the part of the turned picture that lies within `clip`. On the busiest frames of a large
// screen those copies were nearly all of the frame.
//
// `where` is SDL's destination rectangle. The destination is a 32-bit surface, ARGB8888 or
// XRGB8888; on the second the unused byte is not kept as SDL leaves it (nothing shows it).
// False, with nothing written, where this is not SDL's own path or not one it takes: another
// format, a raster of another size than `where` (SDL scales it first), an angle SDL turns by
// whole quarter turns. The caller then asks SDL.
bool BlitTurnedArgb8888(const TurnedSource& source, SDL_Surface* target, const SDL_Rect& clip,
                        const SDL_FRect& where, double angle, bool flipX, bool flipY, uint8_t r, uint8_t g,
                        uint8_t b, uint8_t a);

}  // namespace engine
