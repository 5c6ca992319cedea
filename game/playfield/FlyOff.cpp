/*
 * Detaches an object, makes its body dynamic and pushes it along the line from the target's
 * centre. Target, body and collider may each be null; the timed destruction is set in every case.
 */
#include "game/playfield/FlyOff.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

#include "game/playfield/TargetController.h"

namespace VarnelGames {

void FlyOff::Launch(engine::SceneObject& object, const TargetController* target, engine::RigidBody2D* rigid,
                    engine::Collider2D* collider, float impulse, float torque) {
    engine::Transform& t = object.GetTransform();
    t.SetParent(nullptr, true);
    if (collider) collider->SetEnabled(false);
    // Without a target the object's own position serves as the centre, which leaves no outward
    // offset. With the target at (0, 2) and the object at (0, 1), the push points along (0, -1).
    const engine::Vector2 centre = target ? target->GetTransform().Position().XY() : t.Position().XY();
    const engine::Vector2 d = (t.Position().XY() - centre).Normalized();
    if (rigid) {
        rigid->SetBodyType(engine::BodyType::Dynamic);
        rigid->AddForceAtPosition(d * impulse, centre);
        rigid->AddTorque(torque);
    }
    engine::Engine::Current().Destroy(object, 2.0f);
}

}  // namespace VarnelGames
