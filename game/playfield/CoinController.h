#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "game/run/GameState.h"

namespace engine {
class RigidBody2D;
class BoxCollider2D;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace VarnelGames {

// A coin. On the target it waits for the flying knife: the knife passing through its trigger
// area during play collects it (1 coin) and bursts it into its pieces; a coin still there when
// the stage is finished flies straight up, unpaid. A coin of a reward shower is thrown up from
// the bottom of the screen and bursts at the top of its flight (it was paid when it was made).
class CoinController : public engine::Behaviour {
    ENGINE_COMPONENT(CoinController)
public:
    // The pieces the coin bursts into: inactive children, each with a body that falls once active.
    std::vector<engine::Ref<engine::RigidBody2D>> coinPieces;

    // The fly-off as the target breaks: straight up, applied at the target's centre.
    static constexpr float kFlyOffImpulse = 10.0f;
    static constexpr float kFlyOffTorque = 3.0f;
    // A coin hit by the knife throws its pieces outward from its centre.
    static constexpr float kHitPieceImpulse = 10.0f;
    static constexpr float kHitPieceTorque = 5.0f;
    // A reward coin's throw (a draw between the two, both ends possible) and its burst.
    static constexpr float kRewardMinImpulse = 20.0f;
    static constexpr float kRewardMaxImpulse = 40.0f;
    static constexpr float kRewardTorque = 3.0f;
    static constexpr float kRewardPieceImpulse = 8.0f;
    static constexpr float kRewardPieceTorque = 4.0f;

    // Throws a freshly made reward coin up; it bursts in the first frame it no longer rises.
    void PlayRewardCoinsEffect();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider2D& other) override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

private:
    void GameManager_GameStateChanged(GameState obj);
    void FindParts();
    engine::FrameTask RewardingCoinsEffect();
    // Every piece, in order, in this frame: active, free, pushed outward from the coin's centre,
    // gone 2 s later.
    void BurstPieces(float impulse, float torque);

    engine::Ref<engine::RigidBody2D> rigid;
    engine::Ref<engine::SpriteRenderer> spRender;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    // The coin's parent at its first frame: the target, or none for a reward coin.
    engine::Ref<engine::SceneObject> target;
};

}  // namespace VarnelGames
