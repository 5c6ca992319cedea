/*
 * Submits a sprite, or a plain rectangle when there is none, as one draw item. Submit takes the
 * pixel box from Place, may shrink it to the sprite's shape or swap it for the whole view, and
 * passes it to MakeWidgetItem before adding any partial fill.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>

#include "engine/core/Settings.h"
#include "engine/render/ViewMapping.h"

#include "render/DrawList.h"

namespace engine {

namespace {
// The largest box of the sprite's shape inside `box`, centred.
UIBox Fit(const UIBox& box, Vector2 shape) {
    if (!(shape.x > 0.0f && shape.y > 0.0f) || box.Empty()) return box;
    float aspect = shape.x / shape.y;
    UIBox fitted = box;
    // The tighter side decides: a square sprite in a 200 by 100 box becomes 100 wide and moves
    // right by 50.
    if (box.width > box.height * aspect) {
        fitted.width = box.height * aspect;
        fitted.x += 0.5f * (box.width - fitted.width);
    } else {
        fitted.height = box.width / aspect;
        fitted.y += 0.5f * (box.height - fitted.height);
    }
    return fitted;
}
}  // namespace

void UIImage::Submit(DrawList& list, const ViewMapping& mapping) const {
    const bool partial = fillMethod != FillMethod::None;
    if (partial && !(fillAmount > 0.0f)) return;  // NaN too
    Placement p;
    if (!Place(mapping, p)) return;
    UIBox box = preserveAspect && !sprite.Empty() ? Fit(p.pixels, sprite.Size()) : p.pixels;
    // Replaces the box only after Place has succeeded, so a hidden or clipped-away image does not
    // fill the screen either.
    if (fillsScreen) {
        const PixelRect fill = mapping.FillRect();
        box = {static_cast<float>(fill.x), static_cast<float>(fill.y), static_cast<float>(fill.w),
               static_cast<float>(fill.h)};
    }
    DrawItem item;
    if (!MakeWidgetItem(sprite.Empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Picture, p, box, item))
        return;
    item.picture = sprite.Id();
    if (partial) {
        item.fill = fillMethod;
        // Zero and NaN returned at the top, so this leaves an amount above 0 and up to 1.
        item.fillAmount = std::min(fillAmount, 1.0f);
        item.fillOrigin = fillOrigin;
        item.fillClockwise = fillClockwise;
    }
    list.Add(item);
}

void UIImage::DeclareSettings(SettingsVisitor& v) {
    UIGraphic::DeclareSettings(v);
    v.Field("preserveAspect", preserveAspect);
    v.Field("fillAmount", fillAmount);
    v.Field("fillClockwise", fillClockwise);
    v.Field("fillsScreen", fillsScreen);
}

}  // namespace engine
