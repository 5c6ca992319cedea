#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/ViewMapping.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextureCache;

// Draws a sorted draw list on an SDL renderer, clipped to the view (and to an item's own clip
// rectangle, within the view): pictures, images and text from their rasters, rectangles as
// fills, partly filled items as triangles over their raster. What lies wholly outside where it
// may draw is skipped before it is rasterised. Opaque rasters and rectangles drawn upright at
// full alpha are written without blending: the result is the same and the copy is the cheapest
// SDL has. When items with a clip of their own were drawn, the renderer is clipped to the view
// again as Paint returns.
class DrawListPainter {
public:
    DrawListPainter(SDL_Renderer* renderer, TextureCache& cache, const ViewMapping& mapping)
        : renderer_(renderer), cache_(cache), mapping_(mapping) {}

    // The number of items drawn.
    int Paint(const DrawList& list);

private:
    bool Draw(const DrawItem& item);
    bool Fill(const DrawItem& item);
    bool Copy(const DrawItem& item, SDL_Texture* texture, bool opaque, bool tinted);
    // The shown part of a partly filled item, over `texture` (none: a flat fill).
    bool Geometry(const DrawItem& item, SDL_Texture* texture, bool tinted);
    bool OffView(Vector2 centre, float width, float height) const;
    void SetClip(const PixelRect& area);

    SDL_Renderer* renderer_;
    TextureCache& cache_;
    const ViewMapping& mapping_;
    PixelRect area_;  // where the item being drawn may draw
};

}  // namespace engine
