#pragma once
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {
class Engine;
}

// An engine with physics, and a few words to set up a scene of bodies and colliders in it.
struct PhysicsScene {
    engine::Engine engine;
    engine::PhysicsWorld& physics = engine.AddModule(std::make_unique<engine::PhysicsWorld>());

    engine::SceneObject& Object(const std::string& name, engine::Vector2 at) {
        engine::SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(engine::Vector3(at));
        return o;
    }
    // An object with a collider of type C.
    template <class C>
    C& Shape(const std::string& name, engine::Vector2 at) {
        return Object(name, at).AddComponent<C>();
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.RunFrame(engine::Engine::kFixedDeltaTime);
    }
    engine::Vector2 Position(const engine::SceneObject& o) const { return o.GetTransform().Position().XY(); }
};
