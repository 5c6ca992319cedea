#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class UIRect;

// A viewport (its object's rect) over `content`, a rect below it that is taller than it: a
// drag moves the content up and down, never past its ends (no inertia), and what the
// viewport's children draw is clipped to the viewport, where alone they take presses. A press
// that moves more than `dragThreshold` canvas units becomes a scroll, and the button under it
// gets no click. The viewport takes presses itself where nothing of its content does.
//
// The offset is how far the content's top edge lies above the viewport's: 0 at the start, up
// to the content's height less the viewport's.
class UIScrollView : public Component {
    ENGINE_COMPONENT(UIScrollView)
public:
    UIScrollView() { AddRole(ComponentRole::UIScrollView); }
    // --- settings on the scene object ---
    Ref<UIRect> content;
    float dragThreshold = 12.0f;

    float ScrollOffset() const;
    float MaxScrollOffset() const;
    // Moves the content to `offset`, kept between 0 and MaxScrollOffset().
    void SetScrollOffset(float offset);
    // Keeps the content within its ends (the layout does it each frame, after the grids).
    void Clamp() { SetScrollOffset(ScrollOffset()); }

    void DeclareSettings(SettingsVisitor& v) override;

private:
    // The layout heights and tops of the viewport and the content; false when either is in no
    // canvas.
    bool Measure(float& viewportTop, float& viewportHeight, float& contentTop, float& contentHeight) const;
};

}  // namespace engine
