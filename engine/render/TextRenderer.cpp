/*
 * Turns a line of text into one draw item: its font size in output pixels comes first, and without
 * a usable size no item is added.
 */
#include "render/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/ViewMapping.h"

#include "render/DrawList.h"

namespace engine {

int TextRenderer::FontPixels(const ViewMapping& mapping) const {
    float pixels = sizeInPixels
                       ? fontSize
                       : fontSize * std::fabs(GetTransform().LossyScale().y) * mapping.PixelsPerUnit();
    if (!(pixels >= 1.0f)) return 0;  // NaN too
    return static_cast<int>(std::lround(std::min(pixels, static_cast<float>(kLargestFontPixels))));
}

void TextRenderer::Submit(DrawList& list, const ViewMapping& mapping) const {
    if (text.empty()) return;
    int pixels = FontPixels(mapping);
    if (pixels <= 0) return;
    DrawItem item = MakeItem(DrawItem::Kind::Text);
    item.centre = mapping.WorldToPixel(GetTransform().TransformPoint({offset.x, offset.y, 0.0f}));
    // The item points at this component's own string, so the component has to stay alive and its
    // text unchanged while the list is in use.
    item.text = &text;
    item.fontPixels = pixels;
    item.bold = bold;
    item.align = align;
    list.Add(item);
}

}  // namespace engine
