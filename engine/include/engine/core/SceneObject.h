#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Scene;

// An object of a scene: a name, a tag, a layer, an active flag, a transform and components.
// Objects are made by the engine (Engine::CreateObject, Engine::Instantiate) and owned by their
// scene; everything else refers to them through Ref.
class SceneObject : public Object {
public:
    SceneObject(Engine& engine, Scene& scene, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }
    Engine& GetEngine() const { return *engine_; }
    // Part of the running world: neither a template nor still being built.
    bool IsLive() const { return live_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = c->template As<T>(); t && t->IsAlive()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = c->template As<T>(); t && t->IsAlive()) out.push_back(t);
        }
        return out;
    }
    // This object and its descendants, depth first; inactive ones only when asked.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(*this, includeInactive, out);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Counts the changes of what the object trees of the process are made of: a parent set or
    // lost (which also moves a child among its siblings), a component added, an object and its
    // components destroyed, an object added to a scene or taken out of one. A walk of a tree that depends on
    // nothing else can be kept while this reads what it read when the walk was made.
    static uint64_t TreeChanges() { return treeChanges_.load(std::memory_order_relaxed); }
    // What TreeChanges() read just after the last of those changes that touched the tree
    // `object` is in (the one below its topmost ancestor), or after a change told of no tree.
    // A walk of that tree alone can be kept while this reads the same: a knife stuck in the
    // target leaves the widgets' trees as they were.
    static uint64_t TreeChangesOf(const SceneObject& object);
    // Counts the changes of the active flags of objects and the enabled flags of components, in
    // the process. While this and TreeChanges() read the same, every component's
    // IsActiveAndEnabled() does too.
    static uint64_t ActivityChanges() { return activityChanges_.load(std::memory_order_relaxed); }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Component;

    template <class T>
    static void CollectInChildren(SceneObject& o, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !o.ActiveInHierarchy()) return;
        for (auto* c : o.GetComponents<T>()) out.push_back(c);
        for (Transform* child : o.transform_.Children())
            CollectInChildren<T>(child->Owner(), includeInactive, out);
    }

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged(bool wasActiveInHierarchy);
    // Tells every object of the subtree whose active-in-hierarchy state changed.
    void PropagateActive(bool active);
    void NotifyComponents(bool active);
    void CollectSubtree(std::vector<SceneObject*>& out);
    // A change of no one tree: every tree's count moves.
    static void TreeChanged();
    // A change of the tree `object` is in.
    static void TreeChangedAt(SceneObject& object);
    static void ActivityChanged() { activityChanges_.fetch_add(1, std::memory_order_relaxed); }

    inline static std::atomic<uint64_t> treeChanges_{0};
    inline static std::atomic<uint64_t> treeChangesOfAll_{0};
    inline static std::atomic<uint64_t> activityChanges_{0};

    Engine* engine_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool live_ = false;
    bool dying_ = false;
    // Read on a topmost object only: the TreeChanges() of its tree's last change.
    uint64_t treeChangedAt_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
