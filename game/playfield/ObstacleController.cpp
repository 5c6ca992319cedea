#include "game/playfield/ObstacleController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"

#include "game/playfield/FlyOff.h"
#include "game/playfield/TargetController.h"
#include "game/run/GameManager.h"

namespace VarnelGames {

void ObstacleController::Awake() {
    SubscribeWhileEnabled<&ObstacleController::GameManager_GameStateChanged>(GameManager::GameStateChanged);
    PickPicture();
}

void ObstacleController::PickPicture() {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer || pictures.empty()) return;
    // Placed on a slot, the obstacle is turned by a whole number of slot steps of 22.5 degrees.
    const float steps = std::round(GetTransform().EulerAngles().z / 22.5f);
    const auto slot = static_cast<std::size_t>(steps < 0.0f ? 0.0f : steps);
    renderer->sprite = engine::Sprite(pictures[slot % pictures.size()], renderer->sprite.Size());
}

void ObstacleController::Start() { FindParts(); }

void ObstacleController::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("target", target);
    v.Field("edgeCollider", edgeCollider);
    v.Field("rigid", rigid);
}

void ObstacleController::FindParts() {
    if (!target) target = engine::Engine::Current().FindFirst<TargetController>();
    if (!rigid) rigid = GetComponent<engine::RigidBody2D>();
    if (!edgeCollider) edgeCollider = GetComponent<engine::EdgeCollider2D>();
}

void ObstacleController::GameManager_GameStateChanged(GameState obj) {
    if (obj != GameState::FinishState) return;
    // The stage can end before this obstacle's first frame; its parts are looked up now then.
    FindParts();
    FlyOff::Launch(Owner(), target.Get(), rigid.Get(), edgeCollider.Get(), kFlyOffImpulse, kFlyOffTorque);
}

}  // namespace VarnelGames
