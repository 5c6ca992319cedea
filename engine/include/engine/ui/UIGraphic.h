#pragma once
#include <cstdint>

#include "engine/render/Drawable.h"
#include "engine/ui/UIBox.h"

namespace engine {

class Canvas;

// Base of the widgets that draw (image, raw image, text): they draw in their object's UIRect,
// in their canvas's layer and tree order (their own sorting layer and order play no part),
// clipped by the scroll views above them, and tinted by `color` times the state of a button on
// their object. A raycast target takes presses over its placed rect; the topmost one under the
// pointer gets the press, whatever its alpha.
class UIGraphic : public Drawable {
public:
    UIGraphic() = default;
    UIGraphic(const UIGraphic& other) = default;

    // --- settings on the scene object ---
    bool raycastTarget = true;

    // `color` times the tint of a button on this object (pressed, not interactable).
    Color DrawnColor() const;
    // Its place in its canvas's tree, as the layout last walked it: later draws on top.
    uint32_t TreeOrder() const { return treeOrder_; }

    void DeclareSettings(SettingsVisitor& v) override;

protected:
    // Where it draws through `mapping`: its rect as drawn (output pixels, y down), its canvas,
    // its clip, and the output pixels per canvas unit along each axis as drawn.
    struct Placement {
        const Canvas* canvas = nullptr;
        UIBox pixels;
        Vector2 pixelsPerUnit;
        Vector2 motion{1.0f, 1.0f};  // see UILayoutNode::motion
        bool flipX = false;
        bool flipY = false;
        bool clipped = false;
        PixelRect clip;
    };
    // False when it shows nothing now: in no showing canvas, empty, or clipped away.
    bool Place(const ViewMapping& mapping, Placement& out) const;
    // An item drawn at `box` (output pixels) in the canvas's layer and this widget's tree order,
    // with its clip and DrawnColor(); false when the box is too small or too large to draw.
    bool MakeWidgetItem(DrawItem::Kind kind, const Placement& p, const UIBox& box, DrawItem& item) const;

private:
    friend class UILayoutPlan;
    uint32_t treeOrder_ = 0;
};

}  // namespace engine
