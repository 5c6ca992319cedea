/*
 * Scrolls a content rect inside a viewport and keeps the scroll hints in step with it. Measure
 * reads both rects from the event system's layout and everything else works from those numbers; no
 * offset is stored, since it follows from where the content lies. SetScrollOffset moves the
 * content by the difference and then has ShowPosition update the optional indicator and "more
 * below" graphic.
 */
#include "engine/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayoutNode.h"
#include "engine/ui/UIRect.h"

namespace engine {

bool UIScrollView::Measure(float& viewportTop, float& viewportHeight, float& contentTop,
                           float& contentHeight) const {
    UIRect* c = content.Get();
    if (!c) return false;
    UIEventSystem& ui = UIEventSystem::Of(Owner().GetEngine());
    UILayoutNode viewport = ui.NodeOf(Owner());
    UILayoutNode inner = ui.NodeOf(c->Owner());
    if (!viewport.canvas || !inner.canvas) return false;
    viewportTop = viewport.rect.YMax();
    viewportHeight = viewport.rect.height;
    contentTop = inner.rect.YMax();
    contentHeight = inner.rect.height;
    // A NaN or infinity in any of the four carries into the sum, so one test covers them all.
    return std::isfinite(viewportTop + viewportHeight + contentTop + contentHeight);
}

float UIScrollView::ScrollOffset() const {
    float vt = 0, vh = 0, ct = 0, ch = 0;
    return Measure(vt, vh, ct, ch) ? ct - vt : 0.0f;
}

float UIScrollView::MaxScrollOffset() const {
    float vt = 0, vh = 0, ct = 0, ch = 0;
    return Measure(vt, vh, ct, ch) ? std::max(0.0f, ch - vh) : 0.0f;
}

void UIScrollView::SetScrollOffset(float offset) {
    float vt = 0, vh = 0, ct = 0, ch = 0;
    if (!Measure(vt, vh, ct, ch) || !std::isfinite(offset)) return;
    const float range = std::max(0.0f, ch - vh);
    // The range is at least 0, so the clamp's bounds never cross. With content 500 high in a
    // viewport of 300 the range is 200: an offset of 250 becomes 200, and if the content now lies
    // at 50 it moves by 150.
    float wanted = std::clamp(offset, 0.0f, range);
    // The content's rect moves with its anchored position, one for one.
    content->anchoredPosition.y += wanted - (ct - vt);
    ShowPosition(wanted, range, vh, ch);
}

void UIScrollView::ShowPosition(float offset, float range, float viewportHeight, float contentHeight) {
    // Less than a hundredth of a unit is rounding, not content out of sight.
    constexpr float kSlack = 0.01f;
    const bool scrolls = range > kSlack;
    if (UIGraphic* below = moreBelow.Get()) {
        const bool shown = scrolls && offset < range - kSlack;
        if (below->Enabled() != shown) below->SetEnabled(shown);
    }
    UIGraphic* thumb = indicator.Get();
    if (!thumb) return;
    if (thumb->Enabled() != scrolls) thumb->SetEnabled(scrolls);
    UIRect* rect = thumb->Owner().GetComponent<UIRect>();
    Transform* parent = thumb->GetTransform().Parent();
    if (!scrolls || !rect || !parent) return;
    UILayoutNode track = UIEventSystem::Of(Owner().GetEngine()).NodeOf(parent->Owner());
    const float trackHeight = track.rect.height;
    if (!track.canvas || !std::isfinite(trackHeight) || trackHeight <= 0.0f) return;
    // With a track of 200, a viewport of 300 and content of 600 the length is 100. The lower bound
    // is capped at the track's height, so a short track cannot turn the clamp's bounds round.
    const float length = std::clamp(trackHeight * viewportHeight / contentHeight,
                                    std::min(shortestIndicator, trackHeight), trackHeight);
    rect->sizeDelta.y = length;
    // Only a range above kSlack gets here, so the division is never by zero. The thumb travels the
    // part of the track it does not cover: halfway through the range, 100 of free track gives -50.
    rect->anchoredPosition.y = -(trackHeight - length) * offset / range;
}

void UIScrollView::DeclareSettings(SettingsVisitor& v) {
    v.Field("content", content);
    v.Field("dragThreshold", dragThreshold);
    v.Field("indicator", indicator);
    v.Field("moreBelow", moreBelow);
    v.Field("shortestIndicator", shortestIndicator);
}

}  // namespace engine
