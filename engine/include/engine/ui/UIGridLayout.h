#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class SceneObject;
class UIRect;

// Space kept clear inside a container's rect, canvas units.
struct UIPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Arranges the active children of its object (those with a UIRect) in cells of `cellSize`,
// `constraintCount` to a row, left to right and top to bottom from the top-left corner inside
// `padding`, `spacing` apart. Each child is anchored at the top-left corner and sized to the
// cell; its pivot stays its own. With `fitHeight` the container's own height grows (or
// shrinks) to what its rows take, so that a scroll view knows how far its content reaches.
//
// The layout arranges every grid just before it takes presses and before drawing, parents'
// grids before their children's; Arrange() does it at once.
class UIGridLayout : public Component {
    ENGINE_COMPONENT(UIGridLayout)
public:
    UIGridLayout() = default;
    // --- settings on the scene object ---
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    UIPadding padding;
    int constraintCount = 1;  // columns; below 1 reads as 1
    bool fitHeight = false;

    void Arrange();
    // Active children it arranges, and the height (canvas units) their rows take with padding.
    int CellCount() const;
    float ContentHeight() const;

    void DeclareSettings(SettingsVisitor& v) override;

private:
    // Each child with its first live rect (null when it has none), in order, as they stood when
    // the object's tree last changed (SceneObject::TreeChangesOf): a child comes or goes, and a
    // rect comes (by an attach) or goes (with its object), only with a change of the tree. The
    // grid is arranged twice a frame. A copy (in a tree of its own) finds its own children.
    struct Cells {
        bool known = false;
        uint64_t treeAt = 0;
        std::vector<std::pair<const SceneObject*, UIRect*>> children;

        Cells() = default;
        Cells(const Cells&) {}
        Cells& operator=(const Cells&) {
            known = false;
            children.clear();
            return *this;
        }
    };
    const std::vector<std::pair<const SceneObject*, UIRect*>>& Children() const;

    mutable Cells cells_;
};

}  // namespace engine
