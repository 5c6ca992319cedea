#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include "game/playfield/LerpType.h"
#include "game/run/GameState.h"

namespace engine {
class RigidBody2D;
class SpriteRenderer;
class CircleCollider2D;
}  // namespace engine

namespace VarnelGames {

// The spinning target: turns in eased legs of random angle and direction while the run is
// playing, bounces when a knife sticks, shows and hides with everything fixed to it, and breaks
// apart (or explodes, on a boss stage) when the stage is finished.
class TargetController : public engine::Behaviour {
    ENGINE_COMPONENT(TargetController)
public:
    int32_t minRotatingAngle = 50;   // smallest turn of one leg, degrees (included)
    int32_t maxRotatingAngle = 360;  // upper bound of one leg's turn (excluded)
    std::vector<engine::Ref<engine::RigidBody2D>> brokenPieces;

    void SetRenderers(bool active);
    void SetTargetSprite(const std::string& picture);
    void BounceTarget();

    engine::CircleCollider2D* CircleCollider() const { return circleCollider.Get(); }

    void Awake() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

private:
    void GameManager_GameStateChanged(GameState obj);
    engine::FrameTask RotatingTarget();
    engine::FrameTask Bouncing();
    engine::FrameTask PlayBrokenEffect();

    engine::Ref<engine::SpriteRenderer> spRender;
    engine::Ref<engine::CircleCollider2D> circleCollider;
    // Counts the turning tasks started: play that resumes after a second chance starts a new
    // one while the old one may still be in its leg, and only the newest turns the target.
    int rotationRun = 0;
};

}  // namespace VarnelGames
