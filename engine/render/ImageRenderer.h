#pragma once
#include "engine/math/Vector2.h"
#include "engine/render/Drawable.h"
#include "engine/render/Image.h"

namespace engine {

// Draws an image over `size` world units, placed like a sprite (centred on its object, turned
// and stretched with it); the image's pixels are scaled to the size. `color` multiplies them.
// An empty image draws nothing.
class ImageRenderer : public Drawable {
    ENGINE_COMPONENT(ImageRenderer)
public:
    ImageRenderer() = default;
    ImageRenderer(Image picture, Vector2 drawnSize, int order = 0)
        : image(std::move(picture)), size(drawnSize) {
        sortingOrder = order;
    }

    // --- settings on the scene object ---
    Image image;
    Vector2 size{1.0f, 1.0f};
    Vector2 pivotOffset;

    void Submit(DrawList& list, const ViewMapping& mapping) const override;
};

}  // namespace engine
