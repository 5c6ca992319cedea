#include "render/DrawList.h"

#include <algorithm>
#include <tuple>

namespace engine {

void DrawList::Add(DrawItem item) {
    item.sequence = static_cast<uint32_t>(items_.size());
    items_.push_back(item);
}

void DrawList::Sort() {
    // The sequence makes every key distinct, so the unstable sort (which allocates nothing) gives
    // the same order every time.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        return std::tie(a.layer, a.order, a.serial, a.treeOrder, a.sequence) <
               std::tie(b.layer, b.order, b.serial, b.treeOrder, b.sequence);
    });
}

}  // namespace engine
