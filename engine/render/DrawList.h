#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "engine/render/DrawItem.h"

namespace engine {

// The frame's drawing, one item per thing drawn, sorted before it is drawn (see DrawItem for
// the order). The buffer is kept from frame to frame, so that a steady frame allocates nothing.
class DrawList {
public:
    void Clear() { items_.clear(); }
    // Room for `items` before the first frame needs it.
    void Reserve(size_t items) { items_.reserve(items); }
    void Add(DrawItem item);
    // Layer, then order, then the drawable's creation, then the place in a canvas's tree, then
    // the order added.
    void Sort();
    std::span<const DrawItem> Items() const { return items_; }
    size_t Size() const { return items_.size(); }

private:
    std::vector<DrawItem> items_;
};

}  // namespace engine
