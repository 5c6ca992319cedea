/*
 * Turns a widget's place in the layout into what a draw item needs. Place resolves the object's
 * node for the given mapping and fills a Placement in output pixels; MakeWidgetItem then combines
 * that with a box, which the caller may have altered, into a DrawItem. Either returns false when
 * there is nothing to draw, and the caller must then leave its output alone.
 */
#include "engine/ui/UIGraphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILayoutNode.h"

namespace engine {

Color UIGraphic::DrawnColor() const {
    Color c = color;
    if (const UIButton* b = GetComponent<UIButton>()) {
        Color t = b->Tint();
        // The tint multiplies alpha too: a graphic at 0.5 under a tint of 0.5 is drawn at 0.25.
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    return c;
}

void UIGraphic::DeclareSettings(SettingsVisitor& v) {
    Drawable::DeclareSettings(v);
    v.Field("raycastTarget", raycastTarget);
}

bool UIGraphic::Place(const ViewMapping& mapping, Placement& out) const {
    UIEventSystem& ui = UIEventSystem::Of(Owner().GetEngine());
    // Measured from the mapping passed in, not the event system's current one, so the result fits
    // the output being drawn.
    CanvasMetrics metrics = CanvasMetrics::Of(mapping, ui.SafeArea());
    UILayoutNode n = UILayoutNode::Resolve(Owner(), metrics);
    if (!n.canvas || !n.canvas->Showing() || !n.Shows()) return false;
    out.canvas = n.canvas;
    out.pixels = metrics.ToPixels(n.DrawnRect());
    // Sizes stay positive; the sign of a mirrored scale travels separately in flipX and flipY.
    out.pixelsPerUnit = {metrics.scale * std::fabs(n.drawn.scale.x),
                         metrics.scale * std::fabs(n.drawn.scale.y)};
    out.motion = n.Motion();
    out.flipX = n.drawn.scale.x < 0.0f;
    out.flipY = n.drawn.scale.y < 0.0f;
    out.clipped = n.clipped;
    if (n.clipped) {
        UIBox c = metrics.ToPixels(n.clip);
        int x0 = static_cast<int>(std::lround(c.x));
        int y0 = static_cast<int>(std::lround(c.y));
        // Both edges are rounded and then subtracted, so the far edge lands on its own nearest
        // pixel. From 10.4 to 20.6 gives 10 to 21, width 11; rounding the width 10.2 would end at
        // 20.
        out.clip = {x0, y0, static_cast<int>(std::lround(c.XMax())) - x0,
                    static_cast<int>(std::lround(c.YMax())) - y0};
    }
    return true;
}

bool UIGraphic::MakeWidgetItem(DrawItem::Kind kind, const Placement& p, const UIBox& box,
                               DrawItem& item) const {
    // Below half a pixel nothing shows; past the largest raster nothing can be made (NaN fails too).
    constexpr float kLargest = 16384.0f;
    if (kind != DrawItem::Kind::Text &&
        !(box.width >= 0.5f && box.height >= 0.5f && box.width <= kLargest && box.height <= kLargest))
        return false;
    item = MakeItem(kind);
    item.layer = p.canvas->sortingLayer;
    item.order = p.canvas->sortingOrder;
    item.serial = p.canvas->CreationSerial();
    // Set by UILayoutPlan when it records the tree; it orders graphics that share a canvas.
    item.treeOrder = treeOrder_;
    item.onCanvas = true;
    item.color = DrawnColor();
    item.centre = box.Centre();
    item.pixelWidth = static_cast<int>(std::lround(box.width));
    item.pixelHeight = static_cast<int>(std::lround(box.height));
    if (p.motion.x != 1.0f || p.motion.y != 1.0f) {
        // Passing motion is divided out, so the raster keeps its resting size while the item grows
        // or shrinks: 150 pixels at motion 1.5 give a raster of 100. The floor of 1 keeps a thin
        // box from rounding to nothing.
        item.rasterWidth = std::max(1, static_cast<int>(std::lround(box.width / p.motion.x)));
        item.rasterHeight = std::max(1, static_cast<int>(std::lround(box.height / p.motion.y)));
        if (!(item.rasterWidth <= kLargest && item.rasterHeight <= kLargest))
            item.rasterWidth = item.rasterHeight = 0;
    }
    item.flipX = p.flipX;
    item.flipY = p.flipY;
    item.clipped = p.clipped;
    item.clip = p.clip;
    return true;
}

}  // namespace engine
