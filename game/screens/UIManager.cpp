/*
 * Drives the widgets over the playfield from three sides: a refresh in every Update, the run's
 * state changes, and the button presses. Start sets the first layout; after that
 * GameManager_GameStateChanged either changes the panels at once or starts a frame task that
 * waits, changes them and may hand control back to GameManager by ending the run or loading the
 * scene. Buttons and tasks share no flags of their own for this: a widget's visibility is the
 * state they meet on, as when the revive countdown looks whether its panel is still up. A change
 * of the home, game-over, heads-up or revive panel is followed by TracePanels.
 */
#include "game/screens/UIManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIText.h"

#include "game/mobile/MobileServices.h"
#include "game/run/GameManager.h"
#include "game/screens/TimeLeftText.h"
#include "game/services/AdManager.h"
#include "game/services/CoinManager.h"
#include "game/services/DailyRewardManager.h"
#include "game/services/ShareManager.h"
#include "game/services/SoundManager.h"
#include "game/services/StateManager.h"

namespace VarnelGames {

using engine::Engine;

namespace {

engine::SceneObject* ObjectOf(engine::SceneObject* object) { return object; }
// The two overloads let SetShown and the checks below take a reference to an object or to a
// component on it; a component stands for its owner, and null stays null.
engine::SceneObject* ObjectOf(engine::Component* component) {
    return component ? &component->Owner() : nullptr;
}

bool ActiveInScene(engine::SceneObject* object) { return object && object->ActiveInHierarchy(); }
bool ActiveSelf(engine::SceneObject* object) { return object && object->ActiveSelf(); }

// Update calls this every frame, so a text that already reads right is not written again.
void SetText(engine::UIText* text, std::string value) {
    if (text && text->text != value) text->text = std::move(value);
}

// Seconds of a frame, summed in double: sixty frames of 1/60 s make one second exactly, where
// a float sum falls short of it and would take a frame more.
double FrameSeconds() { return static_cast<double>(Engine::Current().DeltaTime()); }

}  // namespace

void UIManager::Awake() {
    engine::ClaimNewestInstance(instance, *this);
    SubscribeWhileEnabled<&UIManager::GameManager_GameStateChanged>(GameManager::GameStateChanged);
}

void UIManager::OnDestroy() {
    // The panels go with the scene.
    for (PanelTrace* panel : {&homePanel, &gameOverPanel, &hudPanel, &revivePanel}) panel->See(false);
    engine::ReleaseInstance(instance, *this);
}

void UIManager::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("gameplayUI", gameplayUI);
    v.Field("stateUI", stateUI);
    v.Field("stateTxt", stateTxt);
    v.Field("coinUI", coinUI);
    v.Field("coinsTxt", coinsTxt);
    v.Field("payoutCoinUI", payoutCoinUI);
    v.Field("payoutCoinsTxt", payoutCoinsTxt);
    v.Field("bossFightUI", bossFightUI);
    v.Field("bossNameTxt", bossNameTxt);
    v.Field("knifeCountUI", knifeCountUI);
    v.Field("gameplayPanel", gameplayPanel);
    v.Field("reviveUI", reviveUI);
    v.Field("reviveCoverImg", reviveCoverImg);
    v.Field("gameOverUI", gameOverUI);
    v.Field("gameNameTxt", gameNameTxt);
    v.Field("highestStateTxt", highestStateTxt);
    v.Field("shareImage", shareImage);
    v.Field("freeCoinsBtn", freeCoinsBtn);
    v.Field("dailyRewardBtn", dailyRewardBtn);
    v.Field("dailyRewardText", dailyRewardText);
    v.Field("playBtn", playBtn);
    v.Field("restartBtn", restartBtn);
    v.Field("shareBtn", shareBtn);
    v.Field("soundOnBtn", soundOnBtn);
    v.Field("soundOffBtn", soundOffBtn);
    v.Field("musicOnBtn", musicOnBtn);
    v.Field("musicOffBtn", musicOffBtn);
    v.Field("servicesBtns_Show", servicesBtns_Show);
    v.Field("servicesBtns_Hide", servicesBtns_Hide);
    v.Field("settingBtns_Hide", settingBtns_Hide);
    v.Field("settingBtns_Show", settingBtns_Show);
    v.Field("settingAnim", settingAnim);
    v.Field("servicesAnim", servicesAnim);
}

// --- showing and hiding, and the trace of the panels ----------------------------------------

template <class T>
void UIManager::SetShown(const engine::Ref<T>& widget, bool shown) {
    if (engine::SceneObject* object = ObjectOf(widget.Get())) object->SetActive(shown);
}

void UIManager::TracePanels() {
    // The menu panel is one object in two forms: the home screen while it offers Play, the
    // game-over panel once Play has made way for Restart.
    const bool menu = ActiveInScene(gameOverUI.Get());
    // Play's own flag is enough here, as menu has already checked the hierarchy. With the menu up,
    // Play on reads as home and Play off as game over; with the menu hidden, both are false.
    const bool home = menu && ActiveSelf(playBtn.Get());
    // Hidden ones first, so that a panel giving way to another reads in that order.
    const bool hud = ActiveInScene(gameplayUI.Get());
    const bool revive = ActiveInScene(reviveUI.Get());
    for (auto [panel, shown] : {std::pair{&homePanel, home}, std::pair{&gameOverPanel, menu && !home},
                                std::pair{&hudPanel, hud}, std::pair{&revivePanel, revive}}) {
        if (!shown) panel->See(false);
    }
    // When a lost run ends, the first pass says the heads-up display is hidden and this one that
    // the game-over panel is shown.
    for (auto [panel, shown] : {std::pair{&homePanel, home}, std::pair{&gameOverPanel, menu && !home},
                                std::pair{&hudPanel, hud}, std::pair{&revivePanel, revive}}) {
        if (shown) panel->See(true);
    }
}

// --- the life of the screen -----------------------------------------------------------------

void UIManager::Start() {
    if (GameManager::IsRestart()) {
        // Loaded again after a lost run or a finished stage: the run starts by itself.
        SetShown(gameOverUI, false);
        SetShown(reviveUI, false);
        SetShown(gameplayUI, true);
        TracePanels();
        return;
    }
    // The home screen. The menu panel also holds the widgets of its game-over form, so these are
    // hidden one by one, and Play is shown before TracePanels, which tells the two forms apart by
    // it.
    SetShown(gameplayUI, false);
    SetShown(reviveUI, false);
    SetShown(gameOverUI, true);
    SetShown(shareImage, false);
    SetShown(highestStateTxt, false);
    SetShown(freeCoinsBtn, false);
    SetShown(dailyRewardBtn, false);
    SetShown(restartBtn, false);
    SetShown(shareBtn, false);
    SetShown(playBtn, true);
    TracePanels();
}

void UIManager::Update() {
    if (SoundManager* sound = SoundManager::Instance()) {
        // Each pair of buttons shows the current state, one of the two at a time. Because it is
        // read every frame, the toggle methods need not touch the buttons.
        const bool musicOff = sound->IsMusicOff();
        SetShown(musicOffBtn, musicOff);
        SetShown(musicOnBtn, !musicOff);
        const bool muted = sound->IsMuted();
        SetShown(soundOnBtn, !muted);
        SetShown(soundOffBtn, muted);
    }
    if (CoinManager* wallet = CoinManager::Instance()) {
        // Both counters are written even while one is hidden, so the payout counter is already
        // right when the menu steps aside.
        const std::string coins = std::to_string(wallet->Coins());
        SetText(coinsTxt.Get(), coins);
        SetText(payoutCoinsTxt.Get(), coins);
    }
    if (DailyRewardManager* gift = DailyRewardManager::Instance()) {
        const bool due = gift->CanRewardNow();
        SetText(dailyRewardText.Get(), due ? "Gift" : TimeLeftText(gift->TimeUntilNextReward()));
        // Written every frame, so a value set elsewhere lasts until the next Update at the latest.
        if (engine::UIButton* button = dailyRewardBtn.Get()) button->interactable = due;
    }
}

void UIManager::GameManager_GameStateChanged(GameState obj) {
    switch (obj) {
        case GameState::Prepare:
            break;
        case GameState::Playing:
            ShowPlayingPanels();
            // The panels are set first, so the cover fades away from a finished layout.
            StartTask(FadingOutGameplayPanel());
            break;
        case GameState::Revive:
            StartTask(ShowReviveUI(kPanelDelay));
            break;
        case GameState::GameOver:
            StartTask(ShowGameOverUI(kPanelDelay));
            break;
        case GameState::FinishState:
            // This task ends by loading the scene again, so no panels are changed for a finished
            // stage.
            StartTask(FadingInGameplayPanel(kFinishFadeDelay));
            break;
    }
}

void UIManager::ShowPlayingPanels() {
    SetShown(gameOverUI, false);
    SetShown(reviveUI, false);
    SetShown(gameplayUI, true);
    TracePanels();
    GameManager* run = GameManager::Instance();
    // Both branches set all three widgets, so nothing is left over from the stage before. Without
    // a GameManager the stage counts as an ordinary one. TracePanels can run earlier because none
    // of the three is traced.
    if (run && run->IsBossState()) {
        SetShown(stateUI, false);
        SetShown(coinUI, false);
        SetShown(bossFightUI, true);
        return;
    }
    SetShown(bossFightUI, false);
    SetShown(coinUI, true);
    SetShown(stateUI, true);
    StateManager* stages = StateManager::Instance();
    SetText(stateTxt.Get(), "State: " + std::to_string(stages ? stages->CurrentState() : 0));
}

// --- called by the run controller -----------------------------------------------------------

void UIManager::UpdateKnifesImg(int32_t knifeCount, engine::Color disableColor, engine::Color enableColor) {
    engine::SceneObject* container = knifeCountUI.Get();
    if (!container) return;
    const auto& icons = container->GetTransform().Children();
    const int64_t n = static_cast<int64_t>(icons.size());
    // With 7 icons and 5 knives left, used is 2: icons 0 and 1 get disableColor and 2 to 6
    // enableColor. A count of 9 gives -2, clamped to 0, and a count of -1 gives 8, clamped to 7.
    // The subtraction is done in 64 bits so that an extreme count cannot overflow.
    const int64_t used = std::clamp<int64_t>(n - int64_t{knifeCount}, 0, n);
    for (int64_t i = 0; i < n; ++i) {
        // A child without an image is skipped but still takes a place in the count.
        if (auto* image = icons[static_cast<size_t>(i)]->Owner().GetComponent<engine::UIImage>())
            image->color = i < used ? disableColor : enableColor;
    }
}

void UIManager::SetBossName(const std::string& name) {
    std::string upper = name;
    // Works byte by byte. The lambda takes unsigned char because std::toupper is undefined for
    // negative values other than EOF, which a plain char may hold.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    SetText(bossNameTxt.Get(), std::move(upper));
}

void UIManager::DisableGameOverUI() { StartTask(DisableAndEnableGameOverUI()); }

void UIManager::setContinueAfterVideo() {
    SetShown(reviveUI, false);
    SetShown(gameOverUI, false);
    SetShown(freeCoinsBtn, false);
    TracePanels();
    if (GameManager* run = GameManager::Instance()) run->SetContinueGame();
}

// --- buttons --------------------------------------------------------------------------------

void UIManager::PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->button, true, 1.0f);
}

// No panel is touched here: they change when the run reports GameState::Playing.
void UIManager::PlayBtn() {
    if (GameManager* run = GameManager::Instance()) run->PlayingGame();
}

void UIManager::RestartBtn(float delay) {
    if (GameManager* run = GameManager::Instance())
        run->LoadScene(Engine::Current().ActiveSceneName(), delay);
}

void UIManager::NativeShareBtn() {
    if (ShareManager* share = ShareManager::Instance()) share->NativeShare();
}

void UIManager::CharacterBtn() {
    if (GameManager* run = GameManager::Instance()) run->LoadScene("Character", kCharacterLoadDelay);
}

void UIManager::SettingBtn() {
    if (engine::UIAnimator* services = servicesAnim.Get()) services->Play(servicesBtns_Hide);
    if (engine::UIAnimator* settings = settingAnim.Get()) settings->Play(settingBtns_Show);
}

// The reverse of SettingBtn. The two must name opposite states for each group, or both groups
// would be in or out together.
void UIManager::BackBtn() {
    if (engine::UIAnimator* settings = settingAnim.Get()) settings->Play(settingBtns_Hide);
    if (engine::UIAnimator* services = servicesAnim.Get()) services->Play(servicesBtns_Show);
}

void UIManager::ToggleSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->ToggleMute();
}

void UIManager::ToggleMusic() {
    if (SoundManager* sound = SoundManager::Instance()) sound->ToggleMusic();
}

void UIManager::RateAppBtn() {
    if (ShareManager* share = ShareManager::Instance()) MobileServices::Urls().Open(share->AppUrl());
}

void UIManager::SHowLeaderBoardBtn() {
    GameServices& games = MobileServices::Games();
    // Before the services are initialised a press only starts that; the board is asked for by a
    // later press.
    if (games.IsInitialised()) {
        games.ShowLeaderboard();
    } else {
        games.Initialise();
    }
}

void UIManager::DailyRewardBtn() {
    DailyRewardManager* gift = DailyRewardManager::Instance();
    // Two presses can land in one frame, before the refresh has made the button unpressable:
    // only a gift that is due is given, so the second gives nothing.
    if (!gift || !gift->CanRewardNow()) return;
    gift->ResetNextRewardTime();
    // Takes effect at once instead of at the next Update.
    if (engine::UIButton* button = dailyRewardBtn.Get()) button->interactable = false;
    const int32_t coins = gift->GetRandomReward();
    if (GameManager* run = GameManager::Instance()) run->CreateCoinsForReward(coins, 0.5f);
}

void UIManager::WatchRewardedAd(bool toContinue) {
    if (AdManager* ads = AdManager::Instance()) {
        // Set before the advert is asked for, so that the purpose is already in place whenever its
        // result arrives.
        ads->isContinueOnRevive = toContinue;
        ads->ShowRewardedVideoAd();
    }
    isWatchAdToContinue = toContinue;
}

void UIManager::FreeCoinsBtn() {
    // Among the methods here only ShowGameOverUI brings this button back, so one game-over panel
    // offers one advert for coins.
    SetShown(freeCoinsBtn, false);
    WatchRewardedAd(false);
}

void UIManager::ReviveBtn() {
    // The countdown has no cancel call; it looks at the panel's visibility, so the panel has to be
    // hidden here.
    SetShown(reviveUI, false);
    TracePanels();
    WatchRewardedAd(true);
}

void UIManager::SkipBtn() {
    SetShown(reviveUI, false);
    TracePanels();
    if (GameManager* run = GameManager::Instance()) run->GameOver();
    auto& prefs = engine::Platform::Prefs();
    // The stored count is 0 or 1 when the game wrote it; a count from elsewhere below 0 reads as
    // 0, and any above 1 means an advert is due.
    int64_t n = std::max<int64_t>(prefs.GetInt(kSkipCountKey, 0), 0) + 1;
    // From a stored 0, the first skip makes n 1 and stores it; the second makes it 2, shows the
    // advert and stores 0. The sum is 64-bit, so even the largest stored count can be raised by
    // one without overflow.
    if (n >= kSkipsPerInterstitial) {
        MobileServices::Ads().ShowInterstitial();
        n = 0;
    }
    // n is 0 or 1 by now, so the cast loses nothing.
    prefs.SetInt(kSkipCountKey, static_cast<int32_t>(n));
    prefs.Save();
}

// --- the timed sequences ------------------------------------------------------------------

engine::FrameTask UIManager::ShowReviveUI(float delay) {
    co_await engine::Seconds{delay};
    SetShown(reviveUI, true);
    TracePanels();
    // Started after the panel is shown, because the countdown gives up when it finds the panel
    // hidden.
    StartTask(ReviveCountDown());
}

engine::FrameTask UIManager::ReviveCountDown() {
    double t = 0.0;
    for (;;) {
        GameManager* run = GameManager::Instance();
        // Read anew each frame. Without a GameManager the wait is 0, so the panel closes at once.
        const double wait = run ? static_cast<double>(run->reviveWaitTime) : 0.0;
        // Written as a negation so that a NaN wait also ends the loop. Past this point wait is
        // above t, which starts at 0, so the division below never has a zero divisor.
        if (!(t < wait)) {
            SetShown(reviveUI, false);
            TracePanels();
            if (run) run->GameOver();
            co_return;
        }
        // Hidden by the revive or the skip button: they decide how the run goes on.
        if (!ActiveInScene(reviveUI.Get())) co_return;
        t += FrameSeconds();
        // The cover empties as time runs: 1 s into a wait of 5 s it stands at 0.8. The last step
        // can overshoot the wait, which would give a fill below 0 without the clamp.
        if (engine::UIImage* fill = reviveCoverImg.Get())
            fill->fillAmount = std::clamp(1.0f - static_cast<float>(t / wait), 0.0f, 1.0f);
        co_await engine::NextFrame{};
    }
}

engine::FrameTask UIManager::ShowGameOverUI(float delay) {
    co_await engine::Seconds{delay};
    SetShown(gameplayUI, false);
    SetShown(gameOverUI, true);
    SetShown(gameNameTxt, false);
    StateManager* stages = StateManager::Instance();
    // Without a StateManager the highest stage is 0, and that is what gets shown and reported.
    const int32_t highest = stages ? stages->HighestState() : 0;
    SetText(highestStateTxt.Get(), "HIGHEST STATE: " + std::to_string(highest));
    SetShown(highestStateTxt, true);
    // Play has to be off before TracePanels, or the menu would be traced as the home screen.
    SetShown(playBtn, false);
    SetShown(restartBtn, true);
    AdManager* ads = AdManager::Instance();
    // Asked once, as the panel opens: an advert that becomes ready later does not bring the button
    // up.
    SetShown(freeCoinsBtn, ads && ads->IsRewardedVideoAdReady());
    SetShown(dailyRewardBtn, true);
    SetShown(shareBtn, true);
    SetShown(shareImage, true);
    TracePanels();
    if (engine::UIRawImage* picture = shareImage.Get()) {
        GameManager* run = GameManager::Instance();
        picture->texture = run ? run->LoadedScrenshot() : engine::Image{};
    }
    // The leaderboard gets the highest stage on record, not the stage this run reached.
    MobileServices::Games().ReportScore(kLeaderboardId, highest);
}

bool UIManager::CoverShown() const {
    const engine::UIImage* cover = gameplayPanel.Get();
    // A cover that is active but fully transparent does not count as shown.
    return cover && cover->Owner().ActiveInHierarchy() && cover->color.a > 0.0f;
}

UIManager::CoverFade UIManager::BeginCoverFade(engine::Color fallback, float alpha) {
    SetShown(gameplayPanel, true);
    engine::UIImage* panel = gameplayPanel.Get();
    const engine::Color start = panel ? panel->color : fallback;
    // Only the alpha differs between the two ends, so the hue holds through the fade. Starting
    // from the present colour lets a half-transparent cover go on from where it is instead of
    // jumping. The tween is left to its default of kFadeTime.
    return {start, {start.r, start.g, start.b, alpha}};
}

bool UIManager::StepCoverFade(CoverFade& fade) {
    if (!fade.time.Step()) return false;
    // With the cover gone the tween still advances, so a task waiting on the fade takes as long
    // and still reaches its next step.
    if (engine::UIImage* cover = gameplayPanel.Get())
        cover->color = Tween::Lerp(fade.start, fade.end, fade.time.Progress());
    return true;
}

engine::FrameTask UIManager::FadingOutGameplayPanel() {
    CoverFade fade = BeginCoverFade(engine::Color::Black(), 0.0f);
    while (StepCoverFade(fade)) co_await engine::NextFrame{};
    // The object goes inactive once it is transparent; BeginCoverFade activates it again for the
    // next fade.
    SetShown(gameplayPanel, false);
}

engine::FrameTask UIManager::FadingInGameplayPanel(float delay) {
    co_await engine::Seconds{delay};
    CoverFade fade = BeginCoverFade(engine::Color::Clear(), 1.0f);
    while (StepCoverFade(fade)) co_await engine::NextFrame{};
    // Loaded after the fade is over, so the scene changes behind an opaque cover. With
    // kFinishFadeDelay of 1.5 s and a fade of 1 s, that is about 2.5 s after the stage is
    // finished.
    if (GameManager* run = GameManager::Instance()) run->LoadScene(Engine::Current().ActiveSceneName(), 0.0f);
}

engine::FrameTask UIManager::DisableAndEnableGameOverUI() {
    SetShown(gameOverUI, false);
    SetShown(payoutCoinUI, true);
    TracePanels();
    co_await engine::Seconds{kMenuPauseSeconds};
    SetShown(payoutCoinUI, false);
    // Only the menu's own object was switched, so its buttons keep their flags and it returns in
    // the form in which it left.
    SetShown(gameOverUI, true);
    TracePanels();
}

}  // namespace VarnelGames
