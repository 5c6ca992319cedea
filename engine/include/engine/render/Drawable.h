#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawItem.h"

namespace engine {

class DrawList;
struct ViewMapping;

// Base of every component that draws: sprites, rectangles, images, text, and what comes later
// (particles, the interface). Each drawn frame the renderer asks every enabled drawable on an
// active object of the loaded scenes to add its items to the frame's draw list; after a scene
// load it asks every drawable, enabled or not, templates included, to learn which rasters the
// scene needs before its first frame. Submit only describes: it never changes the world.
//
// Higher `sortingLayer` draws on top; within a layer higher `sortingOrder` does; equal ones draw
// in the order the drawables were made, later on top (a copy of a template is made later than
// the template, so it draws later).
class Drawable : public Component {
public:
    Drawable() : serial_(NextSerial()) {}
    Drawable(const Drawable& other)
        : Component(other),
          sortingLayer(other.sortingLayer),
          sortingOrder(other.sortingOrder),
          color(other.color),
          serial_(NextSerial()) {}

    // --- settings on the scene object ---
    int sortingLayer = 0;
    int sortingOrder = 0;
    Color color = Color::White();  // multiplies what is drawn; alpha fades it

    uint64_t CreationSerial() const { return serial_; }

    // Adds what this draws now to `list`, in output pixels through `mapping`.
    virtual void Submit(DrawList& list, const ViewMapping& mapping) const = 0;

    void DeclareSettings(SettingsVisitor& v) override;

protected:
    // An item of this drawable's layer, order, serial and colour.
    DrawItem MakeItem(DrawItem::Kind kind) const;
    // Places a box of `size` world units centred on the object (moved by `pivotOffset`, a point in
    // the object's own space): at its world position, turned by its world angle about z,
    // stretched by its lossy scale (a negative scale mirrors). False when it covers no pixel.
    bool PlaceBox(Vector2 size, Vector2 pivotOffset, const ViewMapping& mapping, DrawItem& item) const;

private:
    static uint64_t NextSerial();
    uint64_t serial_;
};

}  // namespace engine
