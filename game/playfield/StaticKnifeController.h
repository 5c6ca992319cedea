#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "game/run/GameState.h"

namespace engine {
class RigidBody2D;
class BoxCollider2D;
}  // namespace engine

namespace VarnelGames {

class TargetController;

// A knife already stuck in the target when the stage begins, placed on a rim slot with its
// handle outward. It does nothing during play: a throw whose rays meet it fails by its tag
// "Finish". When the stage is finished it flies off outward.
class StaticKnifeController : public engine::Behaviour {
    ENGINE_COMPONENT(StaticKnifeController)
public:
    // The fly-off as the target breaks: an impulse outward from the target's centre, applied
    // there, and an angular impulse.
    static constexpr float kFlyOffImpulse = 8.0f;
    static constexpr float kFlyOffTorque = 7.0f;

    void Awake() override;
    void Start() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

private:
    void GameManager_GameStateChanged(GameState obj);
    void FindParts();

    engine::Ref<TargetController> target;
    engine::Ref<engine::RigidBody2D> rigid;
    engine::Ref<engine::BoxCollider2D> boxCollider;
};

}  // namespace VarnelGames
