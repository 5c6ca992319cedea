#pragma once
#include "engine/math/Vector2.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite centred on its object: at the world position (moved by `pivotOffset`, a point
// in the object's own space), turned by the world angle about z, stretched by the lossy scale
// (a negative scale mirrors), rasterised at the pixel size it covers. A disabled renderer, or
// one on an inactive object, draws nothing; an empty sprite neither.
class SpriteRenderer : public Drawable {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite s, int order = 0) : sprite(std::move(s)) { sortingOrder = order; }

    // --- settings on the scene object ---
    Sprite sprite;
    Vector2 pivotOffset;

    void Submit(DrawList& list, const ViewMapping& mapping) const override;
};

}  // namespace engine
