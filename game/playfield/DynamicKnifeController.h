#pragma once
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include "game/run/GameState.h"

namespace engine {
class RigidBody2D;
class BoxCollider2D;
class Collider2D;
struct RaycastHit2D;
}  // namespace engine

namespace VarnelGames {

class TargetController;

// What the three rays of a throw decided: the collider met, where, and whether it fails the throw.
struct ThrowDecision {
    bool hitSomething = false;
    bool fails = false;
    engine::Ref<engine::Collider2D> collider;
    engine::Vector2 point;
};

// A knife the player throws. The outcome is decided at the throw by three upward rays (left
// edge, right edge, centre); the flight is a straight movement to the point they found, while
// the target keeps turning. A stick seats the knife on the target's rim; a failure drops it.
class DynamicKnifeController : public engine::Behaviour {
    ENGINE_COMPONENT(DynamicKnifeController)
public:
    float normalKnifeForceUp = 8.0f;
    float lastKnifeForceUp = 25.0f;
    float lastKnideTorque = 15.0f;
    float normalKnifeTorque = 7.0f;

    // Throws the knife up at `speed` world units per second.
    void MoveUp(float speed);
    // Slides the knife in a straight line to `pos` in `time` seconds.
    void MoveToPosition(engine::Vector2 pos, float time);

    // The three rays from where the knife is now; the perfect bot asks the same question.
    ThrowDecision DecideThrow() const;
    // Resting in the ready position: not flying, not sliding, not falling.
    bool IsResting() const { return !flying && !sliding && !falling; }
    engine::Vector2 OriginalPos() const { return originalPos; }

    void Awake() override;
    void Start() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

    static constexpr float kRayLength = 10.0f;

private:
    void GameManager_GameStateChanged(GameState obj);
    void FindParts();
    engine::FrameTask MovingUp(float speed, ThrowDecision hit);
    engine::FrameTask DisableObject();
    engine::FrameTask MovingToPos(engine::Vector2 pos, float time);

    engine::Ref<TargetController> targetControl;
    engine::Ref<engine::RigidBody2D> rigid;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    engine::Vector2 originalPos;
    float forceUp = 0.0f;
    float torque = 0.0f;
    bool flying = false;
    bool sliding = false;
    bool falling = false;
    int slideId = 0;
};

}  // namespace VarnelGames
