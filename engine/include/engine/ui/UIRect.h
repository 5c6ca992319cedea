#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBox.h"

namespace engine {

class Canvas;

// Where a widget's object lies, as a box within its parent's: the parent rect is the nearest
// ancestor's UIRect, or the canvas's own rect at the root. Canvas units are reference pixels,
// y up from the canvas's bottom-left corner.
//
// - `anchorMin` / `anchorMax` (0..1 of the parent rect) give the anchor box; equal anchors are
//   a point, apart they stretch with the parent.
// - `sizeDelta` is added to the anchor box's size: with a point anchor it is the size.
// - `pivot` (0..1 of this rect) is the point that `anchoredPosition` places, measured from
//   the pivot's spot in the anchor box; local scale scales about it too.
//
// The object's local scale (x, y) scales what it and its children draw, and where they take
// presses, about the pivot (press feedback, pop-ups); the transform's position and angle play
// no part. An object of a canvas's tree with no UIRect fills its parent's rect.
//
// Re-parent widgets with SetParent(parent, false): keeping the world placement would change
// the local scale against a scaled parent.
class UIRect : public Component {
    ENGINE_COMPONENT(UIRect)
public:
    UIRect() = default;

    // --- settings on the scene object ---
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // Anchored at one point of the parent (both anchors and the pivot there), `size` large, its
    // pivot `position` away from it.
    void Place(Vector2 anchorAndPivot, Vector2 position, Vector2 size);
    // Fills the parent, less `inset` canvas units on every side.
    void Stretch(float inset = 0.0f);

    // Where it lies now, through the engine's current output and safe area; all empty when the
    // object is in no canvas's tree.
    // The layout rect in canvas units, before any scale.
    UIBox Rect() const;
    // Scaled by its own and its ancestors' local scales: where it draws and takes presses.
    UIBox PlacedRect() const;
    // The placed rect in output pixels (y down, from the output's top-left).
    UIBox PixelRect() const;
    // The placed rect in view coordinates (0..1 of the 9:16 view, y up from its bottom-left), as
    // pointer positions are given.
    UIBox ViewRect() const;
    // The canvas whose tree it is in; null when none.
    Canvas* GetCanvas() const;
    // Shown now: active in the hierarchy, in a showing canvas, with a placed rect that is not
    // empty and not wholly clipped away by a scroll view.
    bool Visible() const;
};

}  // namespace engine
