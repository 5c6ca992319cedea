/*
 * Submits its texture as one draw item filling the widget's box, or nothing when the texture is
 * empty or unplaced.
 */
#include "engine/ui/UIRawImage.h"

#include "render/DrawList.h"

namespace engine {

void UIRawImage::Submit(DrawList& list, const ViewMapping& mapping) const {
    if (texture.Empty()) return;
    Placement p;
    if (!Place(mapping, p)) return;
    DrawItem item;
    if (!MakeWidgetItem(DrawItem::Kind::Image, p, p.pixels, item)) return;
    // The item points at this component's texture, which must therefore outlive the list's use of
    // it.
    item.image = &texture;
    list.Add(item);
}

}  // namespace engine
