/*
 * Adds one image item, pointing at this component's own image, to the list unless PlaceBox returns
 * false.
 */
#include "render/ImageRenderer.h"

#include "render/DrawList.h"

namespace engine {

void ImageRenderer::Submit(DrawList& list, const ViewMapping& mapping) const {
    if (image.Empty()) return;
    DrawItem item = MakeItem(DrawItem::Kind::Image);
    item.image = &image;
    if (PlaceBox(size, pivotOffset, mapping, item)) list.Add(item);
}

}  // namespace engine
