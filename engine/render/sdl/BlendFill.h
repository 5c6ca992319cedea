#pragma once
#include <cstdint>

struct SDL_Rect;
struct SDL_Surface;

namespace engine {

// A rectangle of one colour blended over a 32-bit ARGB (or XRGB) surface, with the very arithmetic of SDL's
// own blended fill (SDL_BlendFillRect), so the pixels come out the same to the bit, at several
// pixels a step instead of one: a fade over the whole screen is a fill like this every frame,
// and SDL's one-pixel-at-a-time loop was the larger part of such a frame in the software back end.
// False, with nothing written, for a surface of another format; the caller then asks SDL.
// (ARGB8888 and RGB888, the format of a window's surface on most X servers.)
bool BlendFillArgb8888(SDL_Surface* surface, const SDL_Rect& rect, uint8_t r, uint8_t g, uint8_t b,
                       uint8_t a);

}  // namespace engine
