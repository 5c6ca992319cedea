#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

// The objects still here go with the scene: a walk kept from before must not outlive them, even
// should another scene come to stand at the same address.
Scene::~Scene() { SceneObject::TreeChanged(); }

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_) {
        if (o->IsAlive() && !o->GetTransform().Parent()) roots.push_back(o.get());
    }
    return roots;
}

SceneObject& Scene::Add(std::unique_ptr<SceneObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
    SceneObject::TreeChangedAt(*objects_.back());  // a walk of the scene's objects meets one more
    return *objects_.back();
}

std::unique_ptr<SceneObject> Scene::Take(SceneObject& object) {
    auto it =
        std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    objects_.erase(it);
    SceneObject::TreeChangedAt(*owned);
    return owned;
}

}  // namespace engine
