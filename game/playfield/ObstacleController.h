#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "game/run/GameState.h"

namespace engine {
class RigidBody2D;
class EdgeCollider2D;
}  // namespace engine

namespace VarnelGames {

class TargetController;

// Something fixed on the rim of the target that is not a knife (an apple, a stone). It does
// nothing during play: a throw whose rays meet its edge collider fails by its tag "Finish".
// When the stage is finished it flies off outward.
class ObstacleController : public engine::Behaviour {
    ENGINE_COMPONENT(ObstacleController)
public:
    // The fly-off as the target breaks: an impulse outward from the target's centre, applied
    // there, and an angular impulse.
    static constexpr float kFlyOffImpulse = 6.0f;
    static constexpr float kFlyOffTorque = 10.0f;

    // The pictures an obstacle may show; each takes the one its rim slot picks, so that a stage
    // shows a mix without another random draw. Empty: the template's own picture stays.
    std::vector<std::string> pictures;

    void Awake() override;
    void Start() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

private:
    void GameManager_GameStateChanged(GameState obj);
    void FindParts();

    void PickPicture();

    engine::Ref<TargetController> target;
    engine::Ref<engine::EdgeCollider2D> edgeCollider;
    engine::Ref<engine::RigidBody2D> rigid;
};

}  // namespace VarnelGames
