#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/render/ViewMapping.h"

#include "render/DrawList.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class TextureCache;

// Draws a sorted draw list on an SDL renderer, clipped to the view, or for a widget's item to
// where the widgets reach (and to an item's own clip rectangle, within that): pictures, images and text from
// their rasters, rectangles as fills, partly filled items as triangles over their raster. What lies wholly
// outside where it may draw is skipped before it is rasterised. Opaque rasters and rectangles drawn upright
// at full alpha are written without blending: the result is the same and the copy is the cheapest SDL has. An
// item at alpha 0 changes no pixel and is not drawn. When items with a clip of their own were drawn, the
// renderer is clipped to the view again as Paint returns.
class DrawListPainter {
public:
    // `pixels`: the surface SDL's software renderer draws on, when it is ours to reach (a
    // headless target, or a window that renderer draws); large faded rectangles (a fade over the
    // screen) and turned rasters are then blended into it directly (see BlendFill and
    // TurnedBlit), the same pixels at a fraction of the cost. Null: everything through SDL.
    DrawListPainter(SDL_Renderer* renderer, TextureCache& cache, const ViewMapping& mapping,
                    SDL_Surface* pixels = nullptr)
        : renderer_(renderer), cache_(cache), mapping_(mapping), pixels_(pixels) {}

    // The last item that writes every pixel of the view without blending (an opaque picture or
    // rectangle, upright, at full alpha, over the whole view): nothing under it shows, so painting
    // may start there. None when no item covers the view.
    std::optional<size_t> LastCovering(const DrawList& list);
    // The number of items drawn, from `first` on, up to `end`.
    int Paint(const DrawList& list, size_t first = 0, size_t end = SIZE_MAX);

private:
    bool Covers(const DrawItem& item);
    bool Draw(const DrawItem& item);
    bool Fill(const DrawItem& item);
    bool Copy(const DrawItem& item, SDL_Texture* texture, bool opaque, bool tinted);
    // A blended copy straight into the pixels, turned (`turned`, see TurnedBlit) or upright at
    // `upright` (see UprightBlit), when they are ours to reach and SDL would take the path it
    // repeats; false: SDL is to draw it.
    bool IntoPixels(SDL_Texture* texture, const SDL_FRect* turned, double angle, const DrawItem& item,
                    const SDL_Rect* upright);
    // The shown part of a partly filled item, over `texture` (none: a flat fill).
    bool Geometry(const DrawItem& item, SDL_Texture* texture, bool tinted);
    bool OffView(Vector2 centre, float width, float height) const;
    void SetClip(const PixelRect& area);

    SDL_Renderer* renderer_;
    TextureCache& cache_;
    const ViewMapping& mapping_;
    SDL_Surface* pixels_;
    PixelRect area_;  // where the item being drawn may draw
};

}  // namespace engine
