/*
 * Turns a drawable's settings and transform into the fields of a draw item. A subclass's Submit
 * can start from MakeItem, which copies the sorting keys and colour, then have PlaceBox add the
 * geometry and drop the item when that returns false, as ImageRenderer does.
 */
#include "engine/render/Drawable.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/render/ViewMapping.h"

namespace engine {

uint64_t Drawable::NextSerial() {
    static uint64_t next = 0;
    return ++next;
}

void Drawable::DeclareSettings(SettingsVisitor& v) { v.Field("sortingOrder", sortingOrder); }

DrawItem Drawable::MakeItem(DrawItem::Kind kind) const {
    DrawItem item;
    item.kind = kind;
    item.layer = sortingLayer;
    item.order = sortingOrder;
    item.serial = serial_;
    item.color = color;
    return item;
}

bool Drawable::PlaceBox(Vector2 size, Vector2 pivotOffset, const ViewMapping& mapping, DrawItem& item) const {
    const Transform& t = GetTransform();
    Vector3 centre = t.TransformPoint({pivotOffset.x, pivotOffset.y, 0.0f});
    Vector3 scale = t.LossyScale();
    float ppu = mapping.PixelsPerUnit();
    float w = size.x * std::fabs(scale.x) * ppu;
    float h = size.y * std::fabs(scale.y) * ppu;
    // Below half a pixel nothing shows; past the largest raster nothing can be made (NaN fails too).
    constexpr float kLargest = 16384.0f;
    // The item is written only past this test, so a false return leaves it as it was. lround takes
    // 0.5 up to 1, so an accepted box is at least one pixel each way.
    if (!(w >= 0.5f && h >= 0.5f && w <= kLargest && h <= kLargest)) return false;
    item.pixelWidth = static_cast<int>(std::lround(w));
    item.pixelHeight = static_cast<int>(std::lround(h));
    item.centre = mapping.WorldToPixel(centre);
    item.angle = t.EulerAngles().z;
    item.flipX = scale.x < 0.0f;
    item.flipY = scale.y < 0.0f;
    return true;
}

}  // namespace engine
