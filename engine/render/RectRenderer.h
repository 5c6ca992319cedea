#pragma once
#include "engine/math/Vector2.h"
#include "engine/render/Drawable.h"

namespace engine {

// A flat rectangle of `color`, `size` world units, placed like a sprite (centred on its object,
// turned and stretched with it). Nothing to rasterise: a full-screen panel costs one fill, and an
// opaque one (alpha 1) is written without blending.
class RectRenderer : public Drawable {
    ENGINE_COMPONENT(RectRenderer)
public:
    RectRenderer() = default;
    RectRenderer(Vector2 rectSize, Color fill, int order = 0) : size(rectSize) {
        color = fill;
        sortingOrder = order;
    }

    // --- settings on the scene object ---
    Vector2 size{1.0f, 1.0f};
    Vector2 pivotOffset;

    void Submit(DrawList& list, const ViewMapping& mapping) const override;
};

}  // namespace engine
