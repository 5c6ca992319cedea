#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class UIGraphic;
class UIRect;

// A viewport (its object's rect) over `content`, a rect below it that is taller than it: a
// drag moves the content up and down, never past its ends (no inertia), and what the
// viewport's children draw is clipped to the viewport, where alone they take presses. A press
// that moves more than `dragThreshold` canvas units becomes a scroll, and the button under it
// gets no click. The viewport takes presses itself where nothing of its content does.
//
// The offset is how far the content's top edge lies above the viewport's: 0 at the start, up
// to the content's height less the viewport's.
//
// So that a player sees there is more than the viewport shows, it can keep two optional
// graphics in step with the offset: `indicator`, a thumb whose rect is anchored at the top of
// its parent (the track), as tall against the track as the viewport against the content and as
// far down it as the offset is along its range; and `moreBelow`, drawn while some of the content
// lies below the viewport's bottom edge (a fade, say). Neither is drawn while nothing scrolls.
class UIScrollView : public Component {
    ENGINE_COMPONENT(UIScrollView)
public:
    UIScrollView() = default;
    // --- settings on the scene object ---
    Ref<UIRect> content;
    float dragThreshold = 12.0f;
    Ref<UIGraphic> indicator;
    Ref<UIGraphic> moreBelow;
    // The thumb is never shorter than this (canvas units), so a long content keeps it in sight.
    float shortestIndicator = 40.0f;

    float ScrollOffset() const;
    float MaxScrollOffset() const;
    // Moves the content to `offset`, kept between 0 and MaxScrollOffset().
    void SetScrollOffset(float offset);
    // Keeps the content within its ends (the layout does it each frame, after the grids).
    void Clamp() { SetScrollOffset(ScrollOffset()); }

    void DeclareSettings(SettingsVisitor& v) override;

private:
    // The indicator and the fade, for the content at `offset` of `range`.
    void ShowPosition(float offset, float range, float viewportHeight, float contentHeight);
    // The layout heights and tops of the viewport and the content; false when either is in no
    // canvas.
    bool Measure(float& viewportTop, float& viewportHeight, float& contentTop, float& contentHeight) const;
};

}  // namespace engine
