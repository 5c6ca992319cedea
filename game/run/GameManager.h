#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Image.h"

#include "game/playfield/LerpType.h"
#include "game/run/BossStateConfig.h"
#include "game/run/EffectPool.h"
#include "game/run/GameState.h"
#include "game/run/NormalStateConfig.h"
#include "game/run/RimSlots.h"
#include "game/run/StagePicker.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace engine

namespace VarnelGames {

class DynamicKnifeController;
class TargetController;

// The run controller: drives one stage from its preparation to its end and decides which stage
// comes next. Each stage is one load of the game scene, so a controller lives for one stage;
// IsRestart and isPlayMusic belong to the class and carry over.
class GameManager : public engine::Behaviour {
    ENGINE_COMPONENT(GameManager)
public:
    static GameManager* Instance() { return instance.Get(); }
    // Announces every change of the run state with the new value.
    static inline engine::StaticEvent<VarnelGames::GameState> GameStateChanged{
        engine::StaticEvent<VarnelGames::GameState>::WithNoOpHandler{}};
    static bool IsRestart() { return isRestart; }

    VarnelGames::GameState GameState() const { return gameState; }
    bool IsRevived() const { return isRevived; }
    bool IsBossState() const { return isBossState; }
    float TargetRotatingSpeed() const { return targetRotatingSpeed; }
    const std::vector<LerpType>& ListLerpType() const { return listLerpType; }

    // --- settings on the scene object ---
    float reviveWaitTime = 4.0f;
    int32_t testingNormalState = 0;
    int32_t testingBossState = 0;
    std::vector<int32_t> listSavedState;
    std::vector<NormalStateConfig> listNormalStateConfig;
    std::vector<BossStateConfig> listBossStateConfig;
    engine::Ref<TargetController> targetControl;
    float knifeDelayTime = 0.05f;    // seconds a knife takes to slide into the ready position
    float knifeThrowSpeed = 100.0f;  // world units per second
    engine::Color knifeDisableColor{0.3f, 0.3f, 0.3f, 1.0f};
    engine::Color knifeEnableColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::SceneObject> dynamicKnifeTemplate;
    engine::Ref<engine::SceneObject> knifeIconTemplate;
    engine::Ref<engine::SceneObject> knifeCountUI;
    // --- objects on the target and reward coins: the templates placed on the rim ---
    engine::Ref<engine::SceneObject> coinTemplate;
    engine::Ref<engine::SceneObject> staticKnifeTemplate;
    engine::Ref<engine::SceneObject> obstacleTemplate;

    // --- the run ---
    void PrepareGame();
    void PlayingGame();
    void FinishState();
    void GameOver();
    void Revive();
    // A failed knife has left the screen. A second chance is offered (Revive) while play is on,
    // a rewarded advert can buy it and none has been bought in this stage; otherwise the run
    // ends (GameOver).
    void ReviveOrGameOver();
    void SetContinueGame();
    void LoadScene(std::string sceneName, float delay);

    // --- knife supply and throw input ---
    bool IsOutOfKnifeCount() const { return knifeCount == 0; }
    void MoveKnifeToKnifePosition();
    void CreateKnifeCountImages();
    int32_t KnifeCount() const { return knifeCount; }
    // Where a knife waits to be thrown: at the bottom of the view, or above a safe-area inset that
    // cuts into it, by at most kMostKnifeLift of the view's height.
    engine::Vector2 KnifePosition() const { return knifePosition; }
    static constexpr float kMostKnifeLift = 0.1f;
    // The knife a tap would throw now, or none: play is on, taps are unlocked, and a knife rests
    // in the ready position with at least one knife left.
    DynamicKnifeController* ThrowableKnife() const;
    const std::vector<engine::Vector2>& ListTargetPos() const { return rim.Free(); }

    // --- reward coins ---
    // Showers `coinNumber` coins from the bottom of the screen, one per frame after `delay`
    // seconds, each paying 1 coin as it appears.
    void CreateCoinsForReward(int32_t coinNumber, float delay);

    // --- effects ---
    void PlayHitTargetParticle(engine::Vector2 pos);
    void PlayBossExplodeParticle(engine::Vector2 pos);

    // --- effect pools and the game-over screenshot ---
    // Templates carrying a particle system; the hit and coin bursts are pooled, the boss
    // explosion is made anew each time.
    engine::Ref<engine::SceneObject> hitTargetParticleTemplate;
    engine::Ref<engine::SceneObject> coinExplodeParticleTemplate;
    engine::Ref<engine::SceneObject> bossExplodeParticleTemplate;
    void PlayCoinExplodeParticle(engine::Vector2 pos);
    // The game-over screenshot, at the size it was stored; empty when none has been written
    // since the app started, or its file cannot be read as a picture. A new picture each call.
    engine::Image LoadedScrenshot() const;
    const std::vector<engine::Ref<engine::ParticleSystem>>& ListHitTargetParticle() const {
        return hitEffects.Members();
    }
    const std::vector<engine::Ref<engine::ParticleSystem>>& ListCoinExplodeParticle() const {
        return coinEffects.Members();
    }

    // Process-wide flags go back to a fresh start; for a new run of the app inside one process.
    static void ResetProcessState();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

    static constexpr const char* StateSavedPoint_PPK = "STATE_SAVED_POINT";
    static constexpr const char* BossState_PPK = "BOSS_SAVED_STATE";

private:
    void SetGameState(VarnelGames::GameState state);
    // This frame's input asks for a throw: a press of the pointer anywhere but on a widget that
    // took it, or the space bar or an enter key.
    static bool ThrowAsked();
    void HandleState();
    void CreateState(NormalStateConfig o);
    void CreateBossState(BossStateConfig o);
    engine::FrameTask CreateObjects(int32_t coinNumber, int32_t staticKnifeNumber, int32_t obstacleNumber);
    // The counts the rim can take, in placing order: none of a kind without its template, and
    // no more than the free slots.
    RimSlots::Counts FitObjects(RimSlots::Counts wanted) const;
    // One copy on a free slot, turned outward and made a child of the target.
    void PlaceObject(const engine::SceneObject& original, const char* kind);
    engine::FrameTask CreatingCoins(int32_t coinNumber, float delay);
    // The stage choices over this controller's records.
    StagePicker Stages() const { return {listNormalStateConfig, listBossStateConfig, listSavedState}; }
    void PrepareBossSavePoint();
    // The stage play resumes at after a loss or a start: the stored save point, or the closest
    // one the records can play when the stored one cannot be played.
    int32_t SavePoint() const;
    // The stage the player is at: the counter, or the save point when the counter is 0.
    int32_t PlayerStage() const;
    // The trace's `stage` event; bossName is empty for a normal stage.
    void EmitStage(const std::string& bossName, int32_t coins, int32_t staticKnives, int32_t obstacles);
    void PrepareSlots();
    void ComputeKnifePosition();
    void CreateKnifeSupply();

    engine::FrameTask LoadingScene(std::string sceneName, float delay);
    engine::FrameTask EnableTouch(float delay);

    // --- effect pools and the game-over screenshot ---
    // Plays a burst of `pool` at pos: one put away, else a new copy of `source`; the trace says
    // which.
    void PlayPooled(EffectPool& pool, const engine::Ref<engine::SceneObject>& source, engine::Vector2 pos,
                    const char* kind);
    engine::FrameTask PlayParticle(engine::Ref<engine::ParticleSystem> par);
    EffectPool hitEffects;
    EffectPool coinEffects;
    // --- background music: started by the first Playing of a run, stopped after its GameOver;
    // both belong to this controller, so a scene load before the wait is over cancels them ---
    engine::FrameTask PlayBackgroundMusic(float delay);
    engine::FrameTask PauseBackgroundMusic(float delay);

    static inline engine::Ref<GameManager> instance;
    static inline bool isRestart = false;
    static inline bool isPlayMusic = false;

    VarnelGames::GameState gameState = VarnelGames::GameState::GameOver;
    bool isRevived = false;
    bool isBossState = false;
    float targetRotatingSpeed = 0.0f;
    std::vector<LerpType> listLerpType;
    int32_t knifeCount = 0;
    bool disableTouch = false;
    std::vector<engine::Ref<DynamicKnifeController>> listDynamicKnifeControl;
    engine::Ref<DynamicKnifeController> currentDynamicKnifeControl;
    engine::Vector2 knifePosition;
    RimSlots rim;
};

}  // namespace VarnelGames
