/*
 * Places the owner's children in rows of equal cells from the top left, and can fit the owner's
 * height to them. Arrange writes the children's rects, then uses ContentHeight for its own. Both
 * go through Children, a list cached until the tree's change counter moves, and through Cell,
 * which decides who takes up a place.
 */
#include "engine/ui/UIGridLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILayoutNode.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {
UIRect* RectOf(const SceneObject& o) { return o.GetComponent<UIRect>(); }

// A child is a cell while it is alive and active itself, with a rect.
UIRect* Cell(const std::pair<const SceneObject*, UIRect*>& child) {
    // Tested at each use rather than when the list is cached, so hiding a child closes its gap
    // without the list being rebuilt.
    const SceneObject& o = *child.first;
    return o.IsAlive() && o.ActiveSelf() ? child.second : nullptr;
}
}  // namespace

const std::vector<std::pair<const SceneObject*, UIRect*>>& UIGridLayout::Children() const {
    const uint64_t tree = SceneObject::TreeChangesOf(Owner());
    if (cells_.known && cells_.treeAt == tree) return cells_.children;
    cells_.children.clear();
    for (const Transform* child : GetTransform().Children()) {
        const SceneObject& o = child->Owner();
        cells_.children.emplace_back(&o, RectOf(o));
    }
    cells_.known = true;
    cells_.treeAt = tree;
    return cells_.children;
}

int UIGridLayout::CellCount() const {
    int n = 0;
    for (const auto& child : Children()) n += Cell(child) ? 1 : 0;
    return n;
}

float UIGridLayout::ContentHeight() const {
    int columns = std::max(constraintCount, 1);
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows. The minimum of one column keeps
    // this from dividing by zero.
    int rows = (CellCount() + columns - 1) / columns;
    float h = padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y;
    // Gaps lie between rows, so there is one fewer than rows; the test keeps an empty grid from
    // subtracting one.
    return rows > 1 ? h + static_cast<float>(rows - 1) * spacing.y : h;
}

void UIGridLayout::Arrange() {
    int columns = std::max(constraintCount, 1);
    int index = 0;
    for (const auto& child : Children()) {
        UIRect* r = Cell(child);
        if (!r) continue;
        int column = index % columns;
        int row = index / columns;
        ++index;
        // With both anchors at the parent's top left corner, sizeDelta is the whole size and rows
        // go down as negative y.
        r->anchorMin = r->anchorMax = {0.0f, 1.0f};
        r->sizeDelta = cellSize;
        // This is where the pivot goes, not the corner: column 1 with left padding 5, width 100,
        // spacing 10 and pivot 0.5 gives 5 + 110 + 50 = 165.
        r->anchoredPosition = {
            padding.left + static_cast<float>(column) * (cellSize.x + spacing.x) + r->pivot.x * cellSize.x,
            -(padding.top + static_cast<float>(row) * (cellSize.y + spacing.y)) -
                (1.0f - r->pivot.y) * cellSize.y};
    }
    if (!fitHeight) return;
    UIRect* own = RectOf(Owner());
    if (!own) return;
    float height = ContentHeight();
    float stretch = own->anchorMax.y - own->anchorMin.y;
    float parentHeight = 0.0f;
    if (stretch != 0.0f) {
        if (const Transform* parent = GetTransform().Parent()) {
            UILayoutNode n = UIEventSystem::Of(Owner().GetEngine()).NodeOf(parent->Owner());
            parentHeight = n.canvas ? n.rect.height : 0.0f;
        }
    }
    // A stretched rect already gets part of its height from the parent, so only the rest is
    // stored: content 300, stretch 1 and parent 200 leave 100.
    own->sizeDelta.y = height - stretch * parentHeight;
}

void UIGridLayout::DeclareSettings(SettingsVisitor& v) { v.Field("constraintCount", constraintCount); }

}  // namespace engine
