#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include "game/run/GameState.h"

namespace engine {
class RectRenderer;
class SpriteRenderer;
}  // namespace engine

namespace VarnelGames {

// The game screen. For now it carries the paths a run needs: at the first start a tap
// anywhere plays (the home screen's Play), and a finished stage fades the cover in and reloads
// the scene. A lost run waits on GameOver; a tap a second after it restarts. A run offered a
// second chance waits in Revive for the run controller's reviveWaitTime (after the half second
// the revive panel takes to show), then ends, unless it has gone on in the meantime.
class UIManager : public engine::Behaviour {
    ENGINE_COMPONENT(UIManager)
public:
    static UIManager* Instance() { return instance.Get(); }

    // The full-screen cover faded in before the next stage loads.
    engine::Ref<engine::RectRenderer> gameplayPanel;
    // Shown on the home screen (tap to play) and on a lost run once a tap restarts it.
    engine::Ref<engine::SpriteRenderer> playHint;
    engine::Ref<engine::SpriteRenderer> restartHint;

    void UpdateKnifesImg(int32_t knifeCount, engine::Color disableColor, engine::Color enableColor);
    void SetBossName(const std::string& name);
    // A rewarded advert asked for to continue the lost run has been watched to its end.
    void setContinueAfterVideo();
    // Reward coins fly in: the restart hint steps aside for three seconds, from each call.
    void DisableGameOverUI();
    const std::string& BossName() const { return bossName; }
    // What the screen shows now, for players that act through input only (bots).
    bool ShowingHomeScreen() const { return homeScreen; }
    bool ShowingGameOver() const { return gameOverShown; }
    double GameOverShownAt() const { return gameOverAt; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

    // How long after the run is lost a tap restarts it.
    static constexpr float kRestartDelay = 1.0f;
    // How long after the run enters Revive its countdown starts.
    static constexpr float kReviveDelay = 0.5f;

private:
    void GameManager_GameStateChanged(GameState obj);
    engine::FrameTask FadingInGameplayPanel(float delay);
    engine::FrameTask ShowRestartHint(float delay);
    engine::FrameTask DisableAndEnableGameOverUI();
    engine::FrameTask ReviveCountDown(float delay);
    static void Show(engine::Ref<engine::SpriteRenderer>& hint, bool visible);

    static inline engine::Ref<UIManager> instance;
    std::string bossName;
    bool homeScreen = false;
    bool gameOverShown = false;
    double gameOverAt = 0.0;
};

}  // namespace VarnelGames
