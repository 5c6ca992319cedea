/*
 * Runs a coin through one of two lives, told apart by whether it has a target. A coin that starts
 * under a parent keeps that parent as its target; then either a trigger contact pays for it and
 * bursts it, or the finish of the stage throws it off whole. A reward coin is detached before
 * Start runs, so it records no target; a frame task watches its climb and bursts it without
 * paying. Both bursts share BurstPieces, which must run before the coin is destroyed.
 */
#include "game/playfield/CoinController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"

#include "game/run/GameManager.h"
#include "game/services/CoinManager.h"
#include "game/services/SoundManager.h"

namespace VarnelGames {

using engine::Engine;
using engine::Vector2;

void CoinController::Awake() {
    SubscribeWhileEnabled<&CoinController::GameManager_GameStateChanged>(GameManager::GameStateChanged);
}

void CoinController::Start() {
    FindParts();
    engine::Transform* parent = GetTransform().Parent();
    target = parent ? &parent->Owner() : nullptr;
}

void CoinController::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("coinPieces", coinPieces);
    v.Field("rigid", rigid);
    v.Field("spRender", spRender);
    v.Field("boxCollider", boxCollider);
    v.Field("target", target);
}

// Fills only the references that are still empty, so parts named in the settings stay and repeated
// calls do no harm. Code that may run before Start calls it first.
void CoinController::FindParts() {
    if (!rigid) rigid = GetComponent<engine::RigidBody2D>();
    if (!spRender) spRender = GetComponent<engine::SpriteRenderer>();
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider2D>();
}

void CoinController::GameManager_GameStateChanged(GameState obj) {
    if (obj != GameState::FinishState) return;
    // A reward coin is on no target: it is already on its own flight, and a burst ends it.
    engine::SceneObject* on = target.Get();
    if (!on) return;
    FindParts();
    engine::Transform& t = GetTransform();
    t.SetParent(nullptr, true);
    if (rigid) {
        rigid->SetBodyType(engine::BodyType::Dynamic);
        rigid->AddForceAtPosition({0.0f, kFlyOffImpulse}, on->GetTransform().Position().XY());
        rigid->AddTorque(kFlyOffTorque);
    }
    // Not destroyed: it goes with the scene when the next stage loads.
}

void CoinController::OnTriggerEnter(engine::Collider2D& other) {
    GameManager* run = GameManager::Instance();
    if (!run || run->GameState() != GameState::Playing || !other.Owner().CompareTag("Finish")) return;
    FindParts();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->hitCoin);
    if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(1);
    GetTransform().SetParent(nullptr, true);
    if (spRender) spRender->SetEnabled(false);
    if (boxCollider) boxCollider->SetEnabled(false);
    BurstPieces(kHitPieceImpulse, kHitPieceTorque);
    Engine::Current().Destroy(Owner());
}

void CoinController::BurstPieces(float impulse, float torque) {
    const Vector2 centre = GetTransform().Position().XY();
    for (auto& ref : coinPieces) {
        engine::RigidBody2D* piece = ref.Get();
        if (!piece) continue;
        engine::SceneObject& o = piece->Owner();
        o.SetActive(true);
        // Freed before the callers destroy the coin, so that the piece can live out its own 2
        // seconds.
        o.GetTransform().SetParent(nullptr, true);
        // A piece 0.3 to the right of the centre and 0.4 above it gets the direction (0.6, 0.8),
        // so an impulse of 10 pushes it by (6, 8).
        const Vector2 d = (o.GetTransform().Position().XY() - centre).Normalized();
        piece->AddForceAtPosition(d * impulse, centre);
        piece->AddTorque(torque);
        Engine::Current().Destroy(o, 2.0f);
    }
}

void CoinController::PlayRewardCoinsEffect() {
    // Called in the frame the coin is made, before its own look-up has run.
    FindParts();
    GetTransform().SetParent(nullptr, true);
    if (rigid) {
        rigid->SetBodyType(engine::BodyType::Dynamic);
        const float r = engine::Random::Shared().RangeFloat(kRewardMinImpulse, kRewardMaxImpulse);
        rigid->AddForce({0.0f, r});
        rigid->AddTorque(kRewardTorque);
    }
    // Started after the throw, because the task takes a coin that is not rising as one at the top
    // of its flight.
    StartTask(RewardingCoinsEffect());
}

// Checks the upward speed once a frame and goes on when it is zero or less. A coin without a body
// skips the wait and bursts at once.
engine::FrameTask CoinController::RewardingCoinsEffect() {
    while (rigid && rigid->Velocity().y > 0.0f) co_await engine::NextFrame{};
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->hitCoin);
    if (spRender) spRender->SetEnabled(false);
    if (boxCollider) boxCollider->SetEnabled(false);
    if (GameManager* run = GameManager::Instance())
        run->PlayCoinExplodeParticle(GetTransform().Position().XY());
    BurstPieces(kRewardPieceImpulse, kRewardPieceTorque);
    Engine::Current().Destroy(Owner());
}

}  // namespace VarnelGames
