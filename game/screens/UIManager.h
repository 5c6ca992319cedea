#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include "game/playfield/Tween.h"
#include "game/run/GameState.h"
#include "game/screens/PanelTrace.h"

namespace engine {
class SceneObject;
class UIAnimator;
class UIButton;
class UIImage;
class UIRawImage;
class UIText;
}  // namespace engine

namespace VarnelGames {

// The game screen: everything drawn over the playfield in the game scene. The heads-up display
// during a run, the menu panel (the home screen at the first start, the game-over panel after a
// lost run), the revive panel, the full-screen cover that fades, the sound and music switches,
// the settings and services button groups and the daily gift button. It follows the run state,
// refreshes the switches, the coin balance and the gift button every frame, and runs every
// timed sequence of the screen as a frame task of its own. One per scene; the newest wins.
//
// Every widget it touches is a setting, given by the scene that builds the screen; a missing one
// is left alone.
class UIManager : public engine::Behaviour {
    ENGINE_COMPONENT(UIManager)
public:
    static UIManager* Instance() { return instance.Get(); }
    // The full-screen cover stands over the play, at any opacity: the screen is fading between
    // stages, or a scene has come up black and not yet faded in.
    bool CoverShown() const;

    // --- settings on the scene object: the widgets of the screen ---
    engine::Ref<engine::SceneObject> gameplayUI;
    engine::Ref<engine::SceneObject> stateUI;
    engine::Ref<engine::UIText> stateTxt;
    engine::Ref<engine::SceneObject> coinUI;
    engine::Ref<engine::UIText> coinsTxt;
    // The coin counter over the screen while the menu steps aside for reward coins: the heads-up
    // display's own is hidden then, and the player would not see the balance rise.
    engine::Ref<engine::SceneObject> payoutCoinUI;
    engine::Ref<engine::UIText> payoutCoinsTxt;
    engine::Ref<engine::SceneObject> bossFightUI;
    engine::Ref<engine::UIText> bossNameTxt;
    // The container of the knife icons (the run controller fills the same one).
    engine::Ref<engine::SceneObject> knifeCountUI;
    engine::Ref<engine::UIImage> gameplayPanel;
    engine::Ref<engine::SceneObject> reviveUI;
    engine::Ref<engine::UIImage> reviveCoverImg;
    engine::Ref<engine::SceneObject> gameOverUI;
    engine::Ref<engine::UIText> gameNameTxt;
    engine::Ref<engine::UIText> highestStateTxt;
    engine::Ref<engine::UIRawImage> shareImage;
    engine::Ref<engine::SceneObject> freeCoinsBtn;
    engine::Ref<engine::UIButton> dailyRewardBtn;
    engine::Ref<engine::UIText> dailyRewardText;
    engine::Ref<engine::SceneObject> playBtn;
    engine::Ref<engine::SceneObject> restartBtn;
    engine::Ref<engine::SceneObject> shareBtn;
    engine::Ref<engine::SceneObject> soundOnBtn;
    engine::Ref<engine::SceneObject> soundOffBtn;
    engine::Ref<engine::SceneObject> musicOnBtn;
    engine::Ref<engine::SceneObject> musicOffBtn;
    // The animator states that bring the two button groups in and take them out, by name.
    std::string servicesBtns_Show;
    std::string servicesBtns_Hide;
    std::string settingBtns_Hide;
    std::string settingBtns_Show;
    engine::Ref<engine::UIAnimator> settingAnim;
    engine::Ref<engine::UIAnimator> servicesAnim;

    // What the last rewarded advert asked for from the revive or game-over panel was for: true
    // to continue the lost run, false for coins; false before either.
    bool IsWatchAdToContinue() const { return isWatchAdToContinue; }

    // --- called by the run controller ---
    // Of the icons under knifeCountUI, the last `knifeCount` show `enableColor` and those before
    // them `disableColor`. A count above the number of icons shows them all enabled; below 0,
    // all disabled.
    void UpdateKnifesImg(int32_t knifeCount, engine::Color disableColor, engine::Color enableColor);
    void SetBossName(const std::string& name);
    // Reward coins fly in: the menu panel steps aside for three seconds, counted from each call,
    // with the coin counter shown in its place.
    void DisableGameOverUI();
    // The rewarded advert asked for by ReviveBtn has been watched to its end: the run goes on.
    void setContinueAfterVideo();

    // --- bound to the buttons ---
    void PlayButtonSound();
    void PlayBtn();
    void RestartBtn(float delay);
    void NativeShareBtn();
    void CharacterBtn();
    void SettingBtn();
    void BackBtn();
    void ToggleSound();
    void ToggleMusic();
    void RateAppBtn();
    void SHowLeaderBoardBtn();
    void DailyRewardBtn();
    void FreeCoinsBtn();
    void ReviveBtn();
    void SkipBtn();

    static constexpr const char* kSkipCountKey = "GameOverKnifeAds";
    static constexpr const char* kLeaderboardId = "leaderboard_score";
    static constexpr float kPanelDelay = 0.5f;          // revive and game-over panels
    static constexpr float kFinishFadeDelay = 1.5f;     // after a finished stage
    static constexpr float kFadeTime = 1.0f;            // both fades of the cover
    static constexpr float kMenuPauseSeconds = 3.0f;    // the menu steps aside for reward coins
    static constexpr float kCharacterLoadDelay = 0.5f;  // the shop opens after the click sounds
    static constexpr int32_t kSkipsPerInterstitial = 2;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

private:
    void GameManager_GameStateChanged(GameState obj);
    void ShowPlayingPanels();

    engine::FrameTask ShowReviveUI(float delay);
    engine::FrameTask ReviveCountDown();
    engine::FrameTask ShowGameOverUI(float delay);
    engine::FrameTask FadingOutGameplayPanel();
    engine::FrameTask FadingInGameplayPanel(float delay);
    engine::FrameTask DisableAndEnableGameOverUI();

    // A fade of the gameplay cover over kFadeTime, from the colour it has when the fade begins
    // (fallback when it is gone) to the same colour at alpha.
    struct CoverFade {
        engine::Color start;
        engine::Color end;
        Tween time{kFadeTime};
    };
    // Shows the cover and sets out its fade.
    CoverFade BeginCoverFade(engine::Color fallback, float alpha);
    // One frame of the fade; false, changing nothing, once the fade is over.
    bool StepCoverFade(CoverFade& fade);
    // A rewarded advert for a revive (toContinue) or for free coins.
    void WatchRewardedAd(bool toContinue);

    // Shows or hides a widget's object; nothing when the widget is not given.
    template <class T>
    void SetShown(const engine::Ref<T>& widget, bool shown);
    // Says in the trace which panels have shown or hidden since it last said; called once a
    // change of the panels is complete, so that a panel is never said to show in passing.
    void TracePanels();

    static inline engine::Ref<UIManager> instance;
    bool isWatchAdToContinue = false;

    PanelTrace homePanel{"home"};
    PanelTrace gameOverPanel{"gameover"};
    PanelTrace hudPanel{"hud"};
    PanelTrace revivePanel{"revive"};
};

}  // namespace VarnelGames
