#pragma once
#include <cstdint>

struct SDL_Rect;
struct SDL_Surface;

namespace engine {

// `area` of a 32-bit ARGB8888 or XRGB8888 surface as RGBA bytes, rows from the top, into `out`
// (4 bytes a pixel, no gap between rows): what SDL_RenderReadPixels gives for SDL_PIXELFORMAT_RGBA32,
// to the bit (a surface without alpha reads as opaque), without SDL's pixel-by-pixel conversion,
// which was most of the frame that keeps a picture of a lost throw at a phone's size. `opaque`:
// every alpha read as 255, as a picture without alpha keeps it. False, with nothing written, for
// another format or an area not wholly inside the surface.
bool ReadRgba32(const SDL_Surface* surface, const SDL_Rect& area, uint8_t* out, bool opaque = false);

}  // namespace engine
