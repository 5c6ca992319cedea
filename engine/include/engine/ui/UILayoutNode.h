#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/CanvasMetrics.h"
#include "engine/ui/UIBox.h"

namespace engine {

class Canvas;
class SceneObject;
class UIAnimator;
class UIButton;
class UIRect;
class UIScrollView;

// A map of canvas space onto itself that scales about points: where local scales put what the
// layout placed. x' = x * scale + offset, per axis.
struct UIScaling {
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset;

    UIBox Apply(const UIBox& b) const;
    Vector2 Apply(Vector2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    // This map after scaling by `s` about `pivot` (in the space this map starts from).
    UIScaling Then(Vector2 s, Vector2 pivot) const;
};

// What places an object in its canvas: the first live component of each of these kinds, as
// GetComponent finds them. A component dies only with its object and comes only by an attach,
// and both change the object's tree (SceneObject::TreeChangesOf): what was found holds while
// that count stays.
struct UILayoutParts {
    const UIRect* rect = nullptr;
    const UIButton* button = nullptr;
    const UIScrollView* scrollView = nullptr;
    const UIAnimator* animator = nullptr;

    static UILayoutParts Of(const SceneObject& object);
};

// Where one object of a canvas's tree lies, as the layout resolves it from the canvas down:
// what its UIRect (or, without one, its parent's rect) and the local scales on the way make of
// it, and the clip its scroll-view ancestors put on it. The engine's widgets, their hit test and
// their trace all read objects through it. Resolving allocates nothing.
struct UILayoutNode {
    // The deepest tree resolved: an object further down is in no canvas.
    static constexpr int kMaxDepth = 64;

    const Canvas* canvas = nullptr;  // null: the object is in no canvas's tree
    UIBox rect;                      // the layout rect, canvas units, before any scale
    UIScaling placed;                // local scales: where it draws and takes presses
    UIScaling drawn;                 // the same with the feedback of a pressed button
    // Where it comes to rest: `placed` with every animator's scale on its way taken at the
    // scale it is heading for, and no press. The trace reports buttons there, so a pop says
    // nothing.
    UIScaling atRest;
    Vector2 pivot;         // canvas units, before any scale
    bool clipped = false;  // shows only inside `clip` (canvas units, as placed)
    UIBox clip;
    bool childrenClipped = false;  // what its children show inside
    UIBox childClip;

    UIBox PlacedRect() const { return placed.Apply(rect); }
    UIBox DrawnRect() const { return drawn.Apply(rect); }
    UIBox RestingRect() const { return atRest.Apply(rect); }
    // The part of drawn.scale that is passing motion (an animator's scale on its way, a pressed
    // button): drawn over this is the size at rest, which rasters are made at.
    Vector2 Motion() const;
    // Something of it is on the canvas: a placed rect that is not empty nor clipped away.
    bool Shows() const;
    // A point (canvas units) where a press would land on it.
    bool Takes(Vector2 canvasPoint) const;

    // The canvas's own object: the whole canvas.
    static UILayoutNode Root(const Canvas& canvas, const CanvasMetrics& metrics);
    // `child`, an object whose parent this node describes.
    UILayoutNode Child(const SceneObject& child) const { return Child(child, UILayoutParts::Of(child)); }
    // The same, with `child`'s parts found before.
    UILayoutNode Child(const SceneObject& child, const UILayoutParts& parts) const;
    // Any object, from the nearest canvas above it (or on it) down; `canvas` null when none.
    static UILayoutNode Resolve(const SceneObject& object, const CanvasMetrics& metrics);
};

}  // namespace engine
