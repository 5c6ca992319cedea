#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite centred on its object: at the world position (moved by `pivotOffset`, a point
// in the object's own space), turned by the world angle about z, stretched by the lossy scale
// (a negative scale mirrors). Higher `sortingOrder` draws on top; equal orders draw in the order
// the renderers were made, later on top. A disabled renderer, or one on an inactive object,
// draws nothing.
class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    SpriteRenderer() : serial_(NextSerial()) {}
    explicit SpriteRenderer(Sprite s, int order = 0)
        : sprite(std::move(s)), sortingOrder(order), serial_(NextSerial()) {}
    // A copy of a template's renderer is made later than the template, so it draws later.
    SpriteRenderer(const SpriteRenderer& other)
        : Component(other),
          sprite(other.sprite),
          color(other.color),
          sortingOrder(other.sortingOrder),
          pivotOffset(other.pivotOffset),
          serial_(NextSerial()) {}

    // --- settings on the scene object ---
    Sprite sprite;
    Color color = Color::White();  // multiplies the picture; alpha fades it
    int sortingOrder = 0;
    Vector2 pivotOffset;

    // Which of two renderers was made first; the tie-break of equal sorting orders.
    uint64_t CreationSerial() const { return serial_; }

    void DeclareSettings(SettingsVisitor& v) override;

private:
    static uint64_t NextSerial();
    uint64_t serial_;
};

}  // namespace engine
