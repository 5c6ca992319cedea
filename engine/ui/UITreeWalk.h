#pragma once
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayoutNode.h"

namespace engine {

// Whether a live canvas is on the object: one further down starts a tree of its own.
inline bool HoldsCanvas(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (c->As<Canvas>() && c->IsAlive()) return true;
    }
    return false;
}

// Walks a canvas's tree in draw order (an object before its children, earlier siblings first),
// resolving each object's layout from its parent's on the way down. `visit(object, node)`
// returns whether to go on into the object's children. A canvas further down starts a tree of
// its own and is left out, with everything below it.
template <class Visit>
void WalkUITree(SceneObject& object, const UILayoutNode& node, Visit& visit) {
    if (!visit(object, node)) return;
    for (Transform* child : object.GetTransform().Children()) {
        SceneObject& c = child->Owner();
        if (!c.IsAlive() || HoldsCanvas(c)) continue;
        WalkUITree(c, node.Child(c), visit);
    }
}

// The nearest enabled T at or above `object`, within its canvas's tree; null when none.
template <class T>
T* NearestAbove(SceneObject* object) {
    for (SceneObject* o = object; o;) {
        if (T* t = o->GetComponent<T>(); t && t->Enabled()) return t;
        if (o->GetComponent<Canvas>()) return nullptr;
        Transform* parent = o->GetTransform().Parent();
        o = parent ? &parent->Owner() : nullptr;
    }
    return nullptr;
}

template <class Visit>
void WalkCanvas(Canvas& canvas, const CanvasMetrics& metrics, Visit& visit) {
    WalkUITree(canvas.Owner(), UILayoutNode::Root(canvas, metrics), visit);
}

}  // namespace engine
