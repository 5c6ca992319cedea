/*
 * Stores a scene object's components, tracks whether it is active in its hierarchy, and stamps
 * trees whose shape has changed. Activity flows downwards: a switch or a new parent compares the
 * state before and after, and a difference reaches the object's own components first, then its
 * children. Handlers run in the middle of these walks and may destroy, deactivate or re-parent
 * objects, so the walks check again after calling them.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

namespace {
SceneObject& Topmost(SceneObject& o) {
    SceneObject* top = &o;
    while (Transform* p = top->GetTransform().Parent()) top = &p->Owner();
    return *top;
}
}  // namespace

void SceneObject::TreeChanged() {
    treeChangesOfAll_.store(treeChanges_.fetch_add(1, std::memory_order_relaxed) + 1,
                            std::memory_order_relaxed);
}

// Only the topmost object carries the stamp, so a re-parenting has to stamp the old tree before
// the link is cut. With the counter at 7 the stamp becomes 8, and a tree that read 5 now reads 8.
void SceneObject::TreeChangedAt(SceneObject& object) {
    Topmost(object).treeChangedAt_ = treeChanges_.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint64_t SceneObject::TreeChangesOf(const SceneObject& object) {
    // Every reading is a distinct count, so the later of the two says whether either moved.
    return std::max(Topmost(const_cast<SceneObject&>(object)).treeChangedAt_,
                    treeChangesOfAll_.load(std::memory_order_relaxed));
}

bool SceneObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        if (!t->Owner().activeSelf_) return false;
    }
    return true;
}

// Under an inactive parent both readings are false, so the flag changes and no component is told.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool before = ActiveInHierarchy();
    activeSelf_ = active;
    ActivityChanged();
    bool after = ActiveInHierarchy();
    if (live_ && !dying_ && before != after) PropagateActive(after);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    // As looks up its answer by this number, so it is set before any callback.
    c->typeNumber_ = ComponentTypes::NumberOf(typeid(*c));
    components_.push_back(std::move(component));
    TreeChangedAt(*this);
    if (!live_) return;
    c->OnAttached();
    if (!ActiveInHierarchy()) return;
    if (auto* b = c->As<Behaviour>()) {
        engine_->WakeBehaviour(*b);
        if (!b->IsAlive() || !ActiveInHierarchy()) return;
    }
    if (c->Enabled()) c->OnActiveChanged(true);
}

void SceneObject::NotifyComponents(bool active) {
    // Components added by a handler during this walk announce themselves.
    size_t count = components_.size();
    // Indexed, since a handler that adds a component may reallocate the vector.
    for (size_t i = 0; i < count; ++i) {
        if (!IsAlive()) return;
        Component* c = components_[i].get();
        if (active) {
            if (auto* b = c->As<Behaviour>()) {
                engine_->WakeBehaviour(*b);
                if (!IsAlive()) return;            // its Awake destroyed the object at once
                if (!ActiveInHierarchy()) return;  // or deactivated it
            }
        }
        if (c->Enabled()) c->OnActiveChanged(active);
    }
}

void SceneObject::PropagateActive(bool active) {
    NotifyComponents(active);
    if (!IsAlive()) return;
    std::vector<Transform*> children = transform_.Children();  // a handler may re-parent
    for (Transform* child : children) {
        SceneObject& o = child->Owner();
        // A child switched off itself was inactive before and stays so; nothing below it changes.
        if (!o.IsAlive() || !o.activeSelf_ || o.transform_.Parent() != &transform_) continue;
        if (active && !ActiveInHierarchy()) return;
        o.PropagateActive(active);
    }
}

// The caller reads the old activity before relinking, as it cannot be worked out here any more.
// The scene move precedes the handlers.
void SceneObject::OnParentChanged(bool wasActiveInHierarchy) {
    Transform* parent = transform_.Parent();
    if (parent && &parent->Owner().GetScene() != scene_)
        engine_->MoveSubtree(*this, parent->Owner().GetScene());
    bool now = ActiveInHierarchy();
    if (live_ && !dying_ && now != wasActiveInHierarchy) PropagateActive(now);
}

// Appends parents before their children, without clearing the list.
void SceneObject::CollectSubtree(std::vector<SceneObject*>& out) {
    out.push_back(this);
    for (Transform* child : transform_.Children()) child->Owner().CollectSubtree(out);
}

}  // namespace engine
