/*
 * Works out where an object lies on its canvas, from the canvas down. Root makes the node for the
 * canvas itself and Child derives each further node from its parent's; Resolve climbs to the
 * canvas and comes back down that way. Three scalings run side by side: placed for hits and
 * clipping, drawn with the button's press feedback added, and atRest with the animator's passing
 * scale taken out. A node without a canvas means that the object could not be placed.
 */
#include "engine/ui/UILayoutNode.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScrollView.h"

namespace engine {

UIBox UIScaling::Apply(const UIBox& b) const {
    float x0 = b.x * scale.x + offset.x;
    float x1 = b.XMax() * scale.x + offset.x;
    float y0 = b.y * scale.y + offset.y;
    float y1 = b.YMax() * scale.y + offset.y;
    // A negative scale mirrors: the box keeps its low corner first.
    return {std::fmin(x0, x1), std::fmin(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

// Scales by s about p, then applies this scaling, so p itself stays put. From the identity, s = 2
// and p = 10 give an offset of 10 * (1 - 2) = -10, and 10 maps to 20 - 10 = 10.
UIScaling UIScaling::Then(Vector2 s, Vector2 p) const {
    // this(p + (x - p) * s) = x * (scale * s) + (scale * p * (1 - s) + offset)
    return {{scale.x * s.x, scale.y * s.y},
            {scale.x * p.x * (1.0f - s.x) + offset.x, scale.y * p.y * (1.0f - s.y) + offset.y}};
}

bool UILayoutNode::Shows() const {
    // Judged by the placed box, so press feedback cannot make a widget appear or vanish.
    UIBox placedRect = PlacedRect();
    if (placedRect.Empty()) return false;
    return !clipped || !placedRect.Intersect(clip).Empty();
}

bool UILayoutNode::Takes(Vector2 p) const {
    return PlacedRect().Contains(p) && (!clipped || clip.Contains(p));
}

namespace {

// How much of `drawn` is passing motion along one axis; 1 where nothing is drawn at all.
float PassingPart(float drawn, float atRest) {
    // A zero, infinite or NaN ratio becomes 1, so callers can divide by the result.
    float part = atRest != 0.0f ? std::fabs(drawn / atRest) : 0.0f;
    return part > 0.0f && std::isfinite(part) ? part : 1.0f;
}

}  // namespace

// Holds both the animator's passing scale and the button's feedback, since atRest has neither,
// including what was inherited from parents.
Vector2 UILayoutNode::Motion() const {
    return {PassingPart(drawn.scale.x, atRest.scale.x), PassingPart(drawn.scale.y, atRest.scale.y)};
}

UILayoutNode UILayoutNode::Root(const Canvas& canvas, const CanvasMetrics& metrics) {
    UILayoutNode n;
    n.canvas = &canvas;
    n.rect = {0.0f, 0.0f, metrics.size.x, metrics.size.y};
    n.pivot = n.rect.Centre();
    return n;
}

UILayoutParts UILayoutParts::Of(const SceneObject& object) {
    // The first live one of each, as GetComponent finds them, in one pass.
    UILayoutParts parts;
    for (const auto& c : object.Components()) {
        const Component* component = c.get();
        if (!component->IsAlive()) continue;
        const uint8_t kinds = component->Kinds<UIRect, UIButton, UIScrollView, UIAnimator>();
        if (kinds == 0) continue;
        // The null test keeps the first of each kind. The bits follow the order of the template
        // arguments.
        if (!parts.rect && (kinds & 1)) parts.rect = static_cast<const UIRect*>(component);
        if (!parts.button && (kinds & 2)) parts.button = static_cast<const UIButton*>(component);
        if (!parts.scrollView && (kinds & 4)) parts.scrollView = static_cast<const UIScrollView*>(component);
        if (!parts.animator && (kinds & 8)) parts.animator = static_cast<const UIAnimator*>(component);
    }
    return parts;
}

UILayoutNode UILayoutNode::Child(const SceneObject& child, const UILayoutParts& parts) const {
    UILayoutNode n;
    n.canvas = canvas;
    n.clipped = childrenClipped;
    n.clip = childClip;
    const UIRect* r = parts.rect;
    const UIButton* b = parts.button;
    const UIScrollView* sv = parts.scrollView;
    const UIAnimator* a = parts.animator;
    const UIBox& p = rect;
    if (r) {
        float ax0 = p.x + p.width * r->anchorMin.x;
        float ax1 = p.x + p.width * r->anchorMax.x;
        float ay0 = p.y + p.height * r->anchorMin.y;
        float ay1 = p.y + p.height * r->anchorMax.y;
        // The size is the span between the anchors plus sizeDelta. In a parent from 0 to 200,
        // anchors 0.25 and 0.75 span 50 to 150; a sizeDelta of 20 makes it 120 wide, and a centred
        // pivot at 100 puts the left edge at 40.
        Vector2 size{ax1 - ax0 + r->sizeDelta.x, ay1 - ay0 + r->sizeDelta.y};
        n.pivot = {ax0 + (ax1 - ax0) * r->pivot.x + r->anchoredPosition.x,
                   ay0 + (ay1 - ay0) * r->pivot.y + r->anchoredPosition.y};
        n.rect = {n.pivot.x - size.x * r->pivot.x, n.pivot.y - size.y * r->pivot.y, size.x, size.y};
    } else {
        // Without a rect the object takes its parent's whole box, so plain grouping objects do not
        // disturb the layout.
        n.rect = p;
        n.pivot = p.Centre();
    }
    Vector3 local = child.GetTransform().LocalScale();
    Vector2 s{local.x, local.y};
    n.placed = placed.Then(s, n.pivot);
    float feedback = 1.0f;
    if (b) feedback = b->FeedbackScale();
    // Feedback goes into drawn alone: the button's children shrink with it, but the area that
    // takes the pointer does not change under the finger.
    n.drawn = drawn.Then({s.x * feedback, s.y * feedback}, n.pivot);
    Vector2 resting = s;
    if (a && a->Enabled()) {
        Vector2 passing = a->PassingScale();
        // PassingScale gives factors above zero, so the division holds. A local scale of 1.5 with
        // a passing 1.5 rests at 1.
        resting = {s.x / passing.x, s.y / passing.y};
    }
    n.atRest = atRest.Then(resting, n.pivot);
    n.childrenClipped = n.clipped;
    n.childClip = n.clip;
    if (sv && sv->Enabled()) {
        UIBox viewport = n.PlacedRect();
        // A scroll view narrows the clip for its children, not for itself, and nested views clip
        // to the part they share.
        n.childClip = n.clipped ? n.clip.Intersect(viewport) : viewport;
        n.childrenClipped = true;
    }
    return n;
}

UILayoutNode UILayoutNode::Resolve(const SceneObject& object, const CanvasMetrics& metrics) {
    const SceneObject* chain[kMaxDepth];
    int depth = 0;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &object; o;) {
        // The nearest canvas ends the climb and stays out of the chain, so its own rect and scale
        // play no part.
        if ((canvas = o->GetComponent<Canvas>())) break;
        // The chain has a fixed size; an object nested deeper than it holds comes back without a
        // canvas, like one under none.
        if (depth == kMaxDepth) return {};
        chain[depth++] = o;
        const Transform* parent = o->GetTransform().Parent();
        o = parent ? &parent->Owner() : nullptr;
    }
    if (!canvas) return {};
    UILayoutNode n = Root(*canvas, metrics);
    while (depth > 0) n = n.Child(*chain[--depth]);
    return n;
}

}  // namespace engine
