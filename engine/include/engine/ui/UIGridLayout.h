#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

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
};

}  // namespace engine
