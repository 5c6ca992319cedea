/*
 * Times a physics step and a ray query on one synthetic playfield, without a renderer or game
 * rules. Playfield builds the scene and runs one step itself, so the first pass over the new
 * colliders stays outside the timed loops. Each benchmark then turns the target 1.5 degrees per
 * iteration, which carries its 19 child colliders along, before the call it measures; the turn is
 * timed too.
 */
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// A full target: the turning disc with 16 knives stuck round its rim (static bodies carried as
// its children), three coins (triggers) on it and a knife waiting below.
struct Playfield {
    // Declared first because the two references below are initialised from it, in declaration
    // order.
    engine::Engine engine;
    engine::PhysicsWorld& physics = engine.AddModule(std::make_unique<engine::PhysicsWorld>());
    engine::SceneObject& target = engine.CreateObject("target");
    engine::BoxCollider2D* waiting = nullptr;

    Playfield() {
        target.GetTransform().SetPosition({0, 2, 0});
        target.AddComponent<engine::CircleCollider2D>().radius = 1.5f;
        for (int i = 0; i < 16; ++i) {
            // 16 x 22.5 = 360 degrees, an even ring. At i = 4, a is 90: the knife sits at (1.9, 0)
            // from the target's centre and its turned up axis points back at that centre.
            float a = static_cast<float>(i) * 22.5f;
            engine::SceneObject& knife = engine.CreateObject("knife");
            knife.AddComponent<engine::BoxCollider2D>().size = {0.2f, 1.2f};
            knife.AddComponent<engine::RigidBody2D>().SetBodyType(engine::BodyType::Static);
            knife.GetTransform().SetParent(&target.GetTransform(), false);
            float r = a * 0.017453292f;
            knife.GetTransform().SetLocalPosition({1.9f * std::sin(r), -1.9f * std::cos(r), 0});
            knife.GetTransform().SetLocalEulerAngles({0, 0, a});
        }
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& coin = engine.CreateObject("coin");
            auto& c = coin.AddComponent<engine::CircleCollider2D>();
            c.radius = 0.25f;
            c.isTrigger = true;
            coin.GetTransform().SetParent(&target.GetTransform(), false);
            coin.GetTransform().SetLocalPosition({1.7f * static_cast<float>(i - 1), 1.7f, 0});
        }
        engine::SceneObject& knife = engine.CreateObject("ready");
        knife.GetTransform().SetPosition({0, -4, 0});
        waiting = &knife.AddComponent<engine::BoxCollider2D>();
        waiting->size = {0.2f, 1.2f};
        knife.AddComponent<engine::RigidBody2D>().SetBodyType(engine::BodyType::Kinematic);
        physics.FixedStep(engine::Engine::kFixedDeltaTime);
    }
};

// One physics step while the target turns: every carried body follows its transform.
void BM_PhysicsFixedStep(benchmark::State& state) {
    Playfield p;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 1.5f;
        p.target.GetTransform().SetLocalEulerAngles({0, 0, angle});
        p.physics.FixedStep(engine::Engine::kFixedDeltaTime);
        p.physics.AfterFixedStep();
    }
}
BENCHMARK(BM_PhysicsFixedStep);

// The throw's question: the first thing above the waiting knife, with the target turned since.
void BM_PhysicsRaycast(benchmark::State& state) {
    Playfield p;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 1.5f;
        p.target.GetTransform().SetLocalEulerAngles({0, 0, angle});
        // No step runs between the turn and the ray, so the query meets transforms newer than the
        // last step. The ray starts at the waiting box's top edge, -4 + 0.6 = -3.4, and 10 units
        // take it to 6.6, past the disc's top at 3.5.
        auto hit = p.physics.Raycast({0, -3.4f}, Vector2::Up(), 10.0f, p.waiting);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_PhysicsRaycast);

}  // namespace
