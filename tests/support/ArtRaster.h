#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "render/SvgInfo.h"

// The game's pictures as the renderer sees them: read from assets/art and rasterised through
// SDL_image's SVG rasteriser, then made RGBA so that pixels read the same everywhere.
namespace art_raster {

inline const std::filesystem::path kArt = std::filesystem::path(WHIRLWOOD_SOURCE_DIR) / "assets" / "art";

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Rasterised at a size (0, 0 for its own), or null when the picture is missing or unreadable.
inline Surface Rasterise(const std::string& name, int width = 0, int height = 0) {
    auto text = engine::SvgInfo::ReadFile(kArt / (name + ".svg"));
    if (!text) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
    SDL_Surface* raw = width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    Surface rgba(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(raw);
    return rgba;
}

// The four bytes, red to alpha, of the pixel at x, y.
inline const uint8_t* Pixel(const Surface& s, int x, int y) {
    return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}
inline int Alpha(const Surface& s, int x, int y) { return Pixel(s, x, y)[3]; }

}  // namespace art_raster
