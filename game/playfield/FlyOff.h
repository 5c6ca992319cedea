#pragma once

namespace engine {
class Collider2D;
class RigidBody2D;
class SceneObject;
}  // namespace engine

namespace VarnelGames {

class TargetController;

// How a pre-placed knife or an obstacle leaves the breaking target at the end of a stage: it
// lets go of the target where it stands, loses its collider, becomes a falling body pushed
// outward by `impulse` at the target's centre (so the push also spins it about that offset),
// gets an angular impulse of `torque`, and is destroyed 2 s later.
class FlyOff {
public:
    static void Launch(engine::SceneObject& object, const TargetController* target,
                       engine::RigidBody2D* rigid, engine::Collider2D* collider, float impulse, float torque);
};

}  // namespace VarnelGames
