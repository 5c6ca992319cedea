#pragma once
#include <cstdint>

#include "render/sdl/TurnedBlit.h"

struct SDL_Rect;
struct SDL_Surface;

namespace engine {

// What SDL's software renderer does for SDL_RenderCopy of a whole raster, blended, at its own
// size with its corner at `x`, `y`, tinted by `r`, `g`, `b` and faded by `a`: the same pixels to
// the bit (SDL's blend, see PixelBlend), within `clip`. Where SDL goes through every pixel in
// turn, this copies runs of opaque pixels whole and passes over clear ones: a backdrop at a size
// its picture does not fill to the last pixel (a window of 1081 x 1921) is not opaque, so it was
// blended pixel by pixel over the whole screen every frame.
//
// The destination is a 32-bit surface, ARGB8888 or XRGB8888 (see TurnedBlit for its unused
// byte). False, with nothing written, for another format; the caller then asks SDL.
bool BlitUprightArgb8888(const TurnedSource& source, SDL_Surface* target, const SDL_Rect& clip, int x, int y,
                         uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace engine
