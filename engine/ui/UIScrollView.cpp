/*
 * Works out how far the content is scrolled from the layout rects of the viewport and the content,
 * and scrolls by shifting the content's anchored position. The offset is not stored: it is read
 * back from the rects each time, so a move made elsewhere shows up in it.
 */
#include "engine/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/UIEventSystem.h"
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
    // One NaN or infinity makes the sum non-finite, so a single test covers all four.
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
    // Content 900 tall in a viewport of 600 can scroll 300: asked for 350 at offset 250, it moves
    // up by 50. Content shorter than the viewport is held at 0.
    float wanted = std::clamp(offset, 0.0f, std::max(0.0f, ch - vh));
    // The content's rect moves with its anchored position, one for one.
    content->anchoredPosition.y += wanted - (ct - vt);
}

void UIScrollView::DeclareSettings(SettingsVisitor& v) {
    v.Field("content", content);
    v.Field("dragThreshold", dragThreshold);
}

}  // namespace engine
