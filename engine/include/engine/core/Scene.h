/*
 * Keeps objects in one flat list while parent links live in their transforms; adding and taking
 * are left to befriended classes.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// Owns its scene objects, children included, in creation order.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    // Objects keep a pointer to their scene, so its address must not change.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
    std::vector<SceneObject*> RootObjects() const;

private:
    friend class Engine;
    friend class SceneObject;
    SceneObject& Add(std::unique_ptr<SceneObject> object);
    // Ownership passes to the caller; dropping the result destroys the object.
    std::unique_ptr<SceneObject> Take(SceneObject& object);

    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace engine
