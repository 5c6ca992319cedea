#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/ViewMapping.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextureCache;

// Draws a sorted draw list on an SDL renderer, clipped to the view: pictures, images and text
// from their rasters, rectangles as fills. What lies wholly off the view is skipped before it is
// rasterised. Opaque rasters and rectangles drawn upright at full alpha are written without
// blending: the result is the same and the copy is the cheapest SDL has.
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
    bool OffView(Vector2 centre, float width, float height) const;

    SDL_Renderer* renderer_;
    TextureCache& cache_;
    const ViewMapping& mapping_;
};

}  // namespace engine
