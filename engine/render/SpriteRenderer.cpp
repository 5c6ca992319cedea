/*
 * Turns a sprite into one picture item on the draw list, unless it is empty or PlaceBox returns
 * false.
 */
#include "engine/render/SpriteRenderer.h"

#include "render/DrawList.h"

namespace engine {

void SpriteRenderer::Submit(DrawList& list, const ViewMapping& mapping) const {
    if (sprite.Empty()) return;
    DrawItem item = MakeItem(DrawItem::Kind::Picture);
    item.picture = sprite.Id();
    if (PlaceBox(sprite.Size(), pivotOffset, mapping, item)) list.Add(item);
}

}  // namespace engine
