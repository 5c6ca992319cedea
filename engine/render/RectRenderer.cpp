/*
 * Fills a rectangle item from the component's settings, listing it only if PlaceBox returns true.
 */
#include "render/RectRenderer.h"

#include "render/DrawList.h"

namespace engine {

void RectRenderer::Submit(DrawList& list, const ViewMapping& mapping) const {
    DrawItem item = MakeItem(DrawItem::Kind::Rect);
    if (PlaceBox(size, pivotOffset, mapping, item)) list.Add(item);
}

}  // namespace engine
