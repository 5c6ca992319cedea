/*
 * Leaves the knife alone until the run reaches FinishState, then hands its parts to FlyOff::Launch
 * with this class's two impulses. The parts are looked up in Start() or, if that has not run yet,
 * at the finish itself.
 */
#include "game/playfield/StaticKnifeController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"

#include "game/playfield/FlyOff.h"
#include "game/playfield/TargetController.h"
#include "game/run/GameManager.h"

namespace VarnelGames {

void StaticKnifeController::Awake() {
    SubscribeWhileEnabled<&StaticKnifeController::GameManager_GameStateChanged>(
        GameManager::GameStateChanged);
}

void StaticKnifeController::Start() { FindParts(); }

void StaticKnifeController::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("target", target);
    v.Field("rigid", rigid);
    v.Field("boxCollider", boxCollider);
}

void StaticKnifeController::FindParts() {
    // Only empty references are filled, so a second call keeps what is set. The target is searched
    // for through the engine, the body and the collider among this knife's own components.
    if (!target) target = engine::Engine::Current().FindFirst<TargetController>();
    if (!rigid) rigid = GetComponent<engine::RigidBody2D>();
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider2D>();
}

void StaticKnifeController::GameManager_GameStateChanged(GameState obj) {
    if (obj != GameState::FinishState) return;
    // The stage can end before this knife's first frame; its parts are looked up now then.
    FindParts();
    FlyOff::Launch(Owner(), target.Get(), rigid.Get(), boxCollider.Get(), kFlyOffImpulse, kFlyOffTorque);
}

}  // namespace VarnelGames
