#include "game/scenes/GameScreenBuilder.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIGridLayout.h"
#include "engine/ui/UIRawImage.h"

#include "game/run/GameManager.h"
#include "game/scenes/PauseOverlayBuilder.h"
#include "game/scenes/ScreenOverlays.h"
#include "game/scenes/WidgetKit.h"
#include "game/scenes/WidgetMotion.h"
#include "game/screens/AdvertPanel.h"
#include "game/screens/CoinCounterPulse.h"
#include "game/screens/EscapeKey.h"
#include "game/screens/LeaderboardPanel.h"
#include "game/screens/UIManager.h"

namespace VarnelGames {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::UIRect;
using engine::Vector2;
using widgets::TextStyle;

// Anchors of the parent's rect.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};

constexpr Color kGold{1.0f, 0.84f, 0.32f, 1.0f};
constexpr Color kShade{0.03f, 0.02f, 0.04f, 0.6f};
constexpr float kRoundButton = 120.0f;  // the small round buttons of the menu
constexpr float kButtonRowY = 160.0f;   // the settings and services rows, above the banner
// One knife icon's cell in the column: fifteen of them, the most a stage gives, reach from above
// the knife's resting place to below the target's left side.
constexpr Vector2 kIconCell{60.0f, 58.0f};

// Binds `Method` of the screen to the button, after the click sound.
template <auto Method>
void OnClick(engine::UIButton& button, UIManager& screen) {
    button.AddListener(engine::Listener<>::Bind<&UIManager::PlayButtonSound>(&screen));
    button.AddListener(engine::Listener<>::Bind<Method>(&screen));
}

template <auto Method>
engine::UIButton& ScreenButton(SceneObject& parent, const char* name, const char* art, Vector2 anchor,
                               Vector2 centre, Vector2 size, UIManager& screen, const char* traceName) {
    engine::UIButton& button =
        widgets::Button(widgets::Put(parent, name, anchor, centre, size), art, traceName);
    OnClick<Method>(button, screen);
    return button;
}

// The balance with its coin, at the top right, bouncing at every change; its text is traced as
// `traceName`.
UIRect& CoinCounter(SceneObject& parent, const char* name, const char* traceName, engine::UIText*& text) {
    UIRect& counter = widgets::Put(parent, name, kTopRight, {-170.0f, -70.0f}, {260.0f, 90.0f});
    widgets::Picture(widgets::Put(counter.Owner(), "CoinIcon", {1.0f, 0.5f}, {-32.0f, 0.0f}, {60.0f, 60.0f}),
                     "coin_icon", {1.0f, 1.0f});
    text = &widgets::Label(
        widgets::Put(counter.Owner(), "Coins", {1.0f, 0.5f}, {-165.0f, 0.0f}, {190.0f, 80.0f}), "0",
        {46.0f, true, engine::TextAlign::Right, kGold}, traceName);
    auto& pulse = counter.Owner().AddComponent<CoinCounterPulse>();
    pulse.animator = &motion::Pulse(counter.Owner());
    pulse.pulseState = motion::kPulse;
    return counter;
}

// --- the heads-up display -------------------------------------------------------------------

void BuildHud(SceneObject& canvas, UIManager& screen) {
    UIRect& hud = widgets::Fill(canvas, "GameplayUI");
    screen.gameplayUI = &hud.Owner();
    // Across the whole width, whatever the screen's shape: the stage and the coins keep to its
    // edges, and a strip of the 9:16 width would leave them off the wood on a tablet.
    UIRect& strip = widgets::Put(hud.Owner(), "TopStrip", kTop, {0.0f, -70.0f}, {-30.0f, 115.0f});
    strip.anchorMin.x = 0.0f;
    strip.anchorMax.x = 1.0f;
    widgets::Picture(strip, "panel_strip", {6.0f, 1.0f}).preserveAspect = false;

    UIRect& stateUI = widgets::Put(hud.Owner(), "StateUI", kTopLeft, {205.0f, -70.0f}, {330.0f, 90.0f});
    screen.stateUI = &stateUI.Owner();
    screen.stateTxt = &widgets::Label(stateUI, "", {46.0f, true, engine::TextAlign::Left}, "stateTxt");

    engine::UIText* coins = nullptr;
    UIRect& coinUI = CoinCounter(hud.Owner(), "CoinUI", "coinsTxt", coins);
    screen.coinUI = &coinUI.Owner();
    screen.coinsTxt = coins;

    const Vector2 bossHome{0.0f, -72.0f};
    UIRect& boss = widgets::Put(hud.Owner(), "BossFightUI", kTop, bossHome, {560.0f, 112.0f});
    screen.bossFightUI = &boss.Owner();
    motion::BossIntro(boss.Owner(), bossHome);
    widgets::Picture(boss, "boss_banner", {5.0f, 1.0f});
    screen.bossNameTxt =
        &widgets::Label(widgets::Fill(boss.Owner(), "BossName", 24.0f), "", {44.0f, true}, "bossNameTxt");

    // The knife icons: a column at the lower left, the first icon on top, so the knives still to
    // throw are those nearest the knife waiting at the bottom.
    UIRect& column =
        widgets::Put(hud.Owner(), "KnifeCountUI", {0.0f, 0.0f}, {0.0f, 0.0f}, {kIconCell.x, 0.0f});
    column.pivot = {0.0f, 0.0f};
    column.anchoredPosition = {24.0f, 150.0f};
    auto& grid = column.Owner().AddComponent<engine::UIGridLayout>();
    grid.cellSize = kIconCell;
    grid.spacing = {0.0f, 2.0f};
    grid.constraintCount = 1;
    grid.fitHeight = true;
    screen.knifeCountUI = &column.Owner();
    // Which of the three top groups a stage shows is told when play begins.
    for (SceneObject* group : {&stateUI.Owner(), &coinUI.Owner(), &boss.Owner()}) group->SetActive(false);
}

// --- the cover that fades ---------------------------------------------------------------------

void BuildCover(SceneObject& canvas, UIManager& screen) {
    // A scene loaded again (the next stage, a new run) comes up black, as the last one faded
    // out, and the first fade-out of the cover reveals the stage. On the first start nothing
    // faded out: the home screen stands over the stage that Play will start, the cover clear.
    const Color cover = GameManager::IsRestart() ? Color::Black() : Color{0.0f, 0.0f, 0.0f, 0.0f};
    screen.gameplayPanel = &widgets::Shade(widgets::Fill(canvas, "GameplayPanel"), cover);
}

// --- the menu panel: the home screen and the game-over panel ---------------------------------

void BuildGameOverForm(SceneObject& menu, UIManager& screen) {
    screen.highestStateTxt = &widgets::Label(
        widgets::Put(menu, "HighestState", kTop, {0.0f, -125.0f}, {660.0f, 84.0f}), "HIGHEST STATE: 0",
        {54.0f, true, engine::TextAlign::Centre, kGold}, "highestStateTxt");
    // The panel's parts arrive one after another, from the record at the top down to the gift.
    motion::PopIn(screen.highestStateTxt->Owner());

    // The screenshot of the lost run, in the shape of the screen, with a light frame round it.
    UIRect& shot = widgets::Put(menu, "ShareImage", kCentre, {0.0f, 205.0f}, {248.0f, 441.0f});
    screen.shareImage = &shot.Owner().AddComponent<engine::UIRawImage>();
    screen.shareImage->raycastTarget = false;
    motion::PopIn(shot.Owner(), 0.05f);
    const Color frame{0.96f, 0.9f, 0.78f, 1.0f};
    const float edge = 8.0f;
    const float w = 248.0f + 2.0f * edge;
    const float h = 441.0f + 2.0f * edge;
    widgets::Flat(widgets::Put(shot.Owner(), "FrameTop", kTop, {0.0f, edge / 2.0f}, {w, edge}), frame);
    widgets::Flat(widgets::Put(shot.Owner(), "FrameBottom", kBottom, {0.0f, -edge / 2.0f}, {w, edge}), frame);
    widgets::Flat(widgets::Put(shot.Owner(), "FrameLeft", {0.0f, 0.5f}, {-edge / 2.0f, 0.0f}, {edge, h}),
                  frame);
    widgets::Flat(widgets::Put(shot.Owner(), "FrameRight", {1.0f, 0.5f}, {edge / 2.0f, 0.0f}, {edge, h}),
                  frame);

    auto& restart =
        widgets::Button(widgets::Put(menu, "RestartBtn", kCentre, {0.0f, -140.0f}, {200.0f, 200.0f}),
                        "button_restart", "RestartBtn");
    restart.AddListener(engine::Listener<>::Bind<&UIManager::PlayButtonSound>(&screen));
    engine::Ref<UIManager> owner(&screen);
    restart.AddHandler([owner] {
        if (UIManager* ui = owner.Get()) ui->RestartBtn(GameScreenBuilder::kRestartDelay);
    });
    restart.isDefault = true;  // Enter and a pad's A play again
    motion::PopIn(restart.Owner(), 0.1f);
    screen.restartBtn = &restart.Owner();

    screen.shareBtn = &ScreenButton<&UIManager::NativeShareBtn>(
                           menu, "ShareBtn", "button_share", kCentre, {-215.0f, -140.0f},
                           {kRoundButton, kRoundButton}, screen, "NativeShareBtn")
                           .Owner();
    motion::PopIn(*screen.shareBtn, 0.14f);
    screen.freeCoinsBtn = &ScreenButton<&UIManager::FreeCoinsBtn>(
                               menu, "FreeCoinsBtn", "button_free_coins", kCentre, {215.0f, -140.0f},
                               {kRoundButton, kRoundButton}, screen, "FreeCoinsBtn")
                               .Owner();
    motion::PopIn(*screen.freeCoinsBtn, 0.14f);

    auto& gift =
        ScreenButton<&UIManager::DailyRewardBtn>(menu, "DailyRewardBtn", "button_gift", kBottom,
                                                 {0.0f, 340.0f}, {100.0f, 100.0f}, screen, "DailyRewardBtn");
    screen.dailyRewardBtn = &gift;
    motion::PopIn(gift.Owner(), 0.18f);
    screen.dailyRewardText = &widgets::Label(
        widgets::Put(gift.Owner(), "DailyRewardText", kBottom, {0.0f, -24.0f}, {260.0f, 44.0f}), "Gift",
        {34.0f, true, engine::TextAlign::Centre, kGold}, "dailyRewardText");
}

// A state of a button group's animator: from `from` to `to` (anchored position and scale) in a
// quarter of a second. A group at scale 0 has no size: it neither shows nor takes presses.
engine::UIAnimatorState Slide(const char* name, Vector2 fromPosition, float fromScale, Vector2 toPosition,
                              float toScale) {
    engine::UIAnimatorState state;
    state.name = name;
    state.animateScale = true;
    state.keys.push_back({0.0f, fromPosition, {fromScale, fromScale}, 1.0f, engine::UIEasing::SmoothStep});
    state.keys.push_back({0.25f, toPosition, {toScale, toScale}, 1.0f, engine::UIEasing::SmoothStep});
    return state;
}

void BuildButtonGroups(SceneObject& menu, UIManager& screen) {
    const Vector2 size{kRoundButton, kRoundButton};
    const Vector2 rowSize{700.0f, 130.0f};
    const Vector2 at{0.0f, kButtonRowY};
    const Vector2 below{0.0f, kButtonRowY - 140.0f};

    UIRect& services = widgets::Put(menu, "ServicesBtns", kBottom, at, rowSize);
    ScreenButton<&UIManager::SettingBtn>(services.Owner(), "SettingBtn", "button_settings", kCentre,
                                         {-170.0f, 0.0f}, size, screen, "SettingBtn");
    ScreenButton<&UIManager::CharacterBtn>(services.Owner(), "CharacterBtn", "button_shop", kCentre,
                                           {0.0f, 0.0f}, size, screen, "CharacterBtn");
    ScreenButton<&UIManager::SHowLeaderBoardBtn>(services.Owner(), "LeaderboardBtn", "button_leaderboard",
                                                 kCentre, {170.0f, 0.0f}, size, screen, "SHowLeaderBoardBtn");
    auto& servicesAnim = services.Owner().AddComponent<engine::UIAnimator>();
    servicesAnim.AddState(Slide(GameScreenBuilder::kServicesShow, below, 0.0f, at, 1.0f));
    servicesAnim.AddState(Slide(GameScreenBuilder::kServicesHide, at, 1.0f, below, 0.0f));

    UIRect& settings = widgets::Put(menu, "SettingBtns", kBottom, below, rowSize);
    settings.Owner().GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});  // out of sight until asked for
    const float xs[] = {-240.0f, -80.0f, 80.0f, 240.0f};
    screen.soundOnBtn =
        &ScreenButton<&UIManager::ToggleSound>(settings.Owner(), "SoundOnBtn", "button_sound_on", kCentre,
                                               {xs[0], 0.0f}, size, screen, "ToggleSound")
             .Owner();
    screen.soundOffBtn =
        &ScreenButton<&UIManager::ToggleSound>(settings.Owner(), "SoundOffBtn", "button_sound_off", kCentre,
                                               {xs[0], 0.0f}, size, screen, "ToggleSound")
             .Owner();
    screen.musicOnBtn =
        &ScreenButton<&UIManager::ToggleMusic>(settings.Owner(), "MusicOnBtn", "button_music_on", kCentre,
                                               {xs[1], 0.0f}, size, screen, "ToggleMusic")
             .Owner();
    screen.musicOffBtn =
        &ScreenButton<&UIManager::ToggleMusic>(settings.Owner(), "MusicOffBtn", "button_music_off", kCentre,
                                               {xs[1], 0.0f}, size, screen, "ToggleMusic")
             .Owner();
    screen.soundOffBtn->SetActive(false);
    screen.musicOffBtn->SetActive(false);
    ScreenButton<&UIManager::RateAppBtn>(settings.Owner(), "RateBtn", "button_rate", kCentre, {xs[2], 0.0f},
                                         size, screen, "RateAppBtn");
    ScreenButton<&UIManager::BackBtn>(settings.Owner(), "BackBtn", "button_back", kCentre, {xs[3], 0.0f},
                                      size, screen, "BackBtn");
    auto& settingAnim = settings.Owner().AddComponent<engine::UIAnimator>();
    settingAnim.AddState(Slide(GameScreenBuilder::kSettingsShow, below, 0.0f, at, 1.0f));
    settingAnim.AddState(Slide(GameScreenBuilder::kSettingsHide, at, 1.0f, below, 0.0f));

    screen.servicesAnim = &servicesAnim;
    screen.settingAnim = &settingAnim;
    screen.servicesBtns_Show = GameScreenBuilder::kServicesShow;
    screen.servicesBtns_Hide = GameScreenBuilder::kServicesHide;
    screen.settingBtns_Show = GameScreenBuilder::kSettingsShow;
    screen.settingBtns_Hide = GameScreenBuilder::kSettingsHide;
}

void BuildMenu(SceneObject& canvas, UIManager& screen) {
    UIRect& menu = widgets::Fill(canvas, "GameOverUI");
    screen.gameOverUI = &menu.Owner();
    motion::FadeIn(widgets::Shade(widgets::Fill(menu.Owner(), "Shade"), kShade));

    // The home screen: the game's name under its emblem, and Play.
    UIRect& name = widgets::Put(menu.Owner(), "GameName", kCentre, {0.0f, 150.0f}, {640.0f, 130.0f});
    screen.gameNameTxt = &widgets::Label(name, "WHIRLWOOD", {104.0f, true}, "gameNameTxt");
    widgets::Picture(widgets::Put(name.Owner(), "Emblem", kTop, {0.0f, 170.0f}, {280.0f, 280.0f}), "title",
                     {1.0f, 1.0f});
    motion::PopIn(name.Owner());
    auto& play = ScreenButton<&UIManager::PlayBtn>(menu.Owner(), "PlayBtn", "button_play", kCentre,
                                                   {0.0f, -150.0f}, {250.0f, 250.0f}, screen, "PlayBtn");
    play.isDefault = true;
    motion::PopIn(play.Owner(), 0.06f);
    screen.playBtn = &play.Owner();

    BuildGameOverForm(menu.Owner(), screen);
    BuildButtonGroups(menu.Owner(), screen);
}

// --- the revive panel -----------------------------------------------------------------------

void BuildRevive(SceneObject& canvas, UIManager& screen) {
    UIRect& revive = widgets::Fill(canvas, "ReviveUI");
    screen.reviveUI = &revive.Owner();
    motion::FadeIn(widgets::Shade(widgets::Fill(revive.Owner(), "Shade"), {0.03f, 0.02f, 0.04f, 0.7f}));
    UIRect& title = widgets::Put(revive.Owner(), "Title", kCentre, {0.0f, 330.0f}, {620.0f, 96.0f});
    widgets::Label(title, "CONTINUE?", {70.0f, true});
    motion::PopIn(title.Owner());

    const Vector2 ringAt{0.0f, 60.0f};
    const Vector2 ringSize{380.0f, 380.0f};
    // The ring dimmed, and over it the part of the countdown still left.
    engine::UIImage& track = widgets::Picture(
        widgets::Put(revive.Owner(), "ReviveTrack", kCentre, ringAt, ringSize), "revive_ring", {1.0f, 1.0f});
    track.color = {1.0f, 1.0f, 1.0f, 0.25f};
    motion::PopIn(track.Owner(), 0.04f);
    engine::UIImage& fill = widgets::Picture(
        widgets::Put(revive.Owner(), "ReviveCover", kCentre, ringAt, ringSize), "revive_ring", {1.0f, 1.0f});
    fill.fillMethod = engine::FillMethod::Radial360;
    fill.fillOrigin = engine::FillOrigin::Top;
    fill.fillClockwise = true;
    screen.reviveCoverImg = &fill;
    motion::PopIn(fill.Owner(), 0.04f);
    auto& reviveBtn = ScreenButton<&UIManager::ReviveBtn>(
        revive.Owner(), "ReviveBtn", "button_revive", kCentre, ringAt, {230.0f, 230.0f}, screen, "ReviveBtn");
    motion::PopIn(reviveBtn.Owner(), 0.04f);

    auto& skip = ScreenButton<&UIManager::SkipBtn>(revive.Owner(), "SkipBtn", "button_skip", kCentre,
                                                   {0.0f, -270.0f}, {330.0f, 110.0f}, screen, "SkipBtn");
    widgets::Label(widgets::Fill(skip.Owner(), "Label", 18.0f), "No thanks", {40.0f, true});
    // The key takes the choice that costs nothing; the advert is for a deliberate press.
    skip.isDefault = true;
    motion::PopIn(skip.Owner(), 0.1f);
}

}  // namespace

engine::SceneObject& GameScreenBuilder::MakeKnifeIconTemplate(engine::Engine& engine) {
    SceneObject& icon = engine.CreateTemplate("KnifeIcon");
    auto& rect = icon.AddComponent<UIRect>();
    rect.sizeDelta = kIconCell;
    widgets::Picture(rect, "knife_icon", {1.0f, 2.0f});
    return icon;
}

UIManager& GameScreenBuilder::Build(engine::Engine& engine) {
    SceneObject& canvas = engine.CreateObject("UI");
    canvas.AddComponent<engine::Canvas>();
    UIManager& screen = canvas.AddComponent<UIManager>();
    // In draw order: the cover lies over the heads-up display and under the panels.
    BuildHud(canvas, screen);
    BuildCover(canvas, screen);
    BuildMenu(canvas, screen);
    BuildRevive(canvas, screen);
    // Over the menu's place, shown only while it steps aside for reward coins.
    engine::UIText* payoutCoins = nullptr;
    UIRect& payout = CoinCounter(canvas, "PayoutCoinUI", "payoutCoinsTxt", payoutCoins);
    screen.payoutCoinUI = &payout.Owner();
    screen.payoutCoinsTxt = payoutCoins;
    payout.Owner().SetActive(false);
    // Nothing shows or can be pressed before the screen's first frame sets the panels up.
    for (SceneObject* panel : {screen.gameplayUI.Get(), screen.gameOverUI.Get(), screen.reviveUI.Get()})
        panel->SetActive(false);
    ScreenOverlays overlays = BuildScreenOverlays(canvas);
    auto& keys = canvas.AddComponent<EscapeKey>();
    keys.advertPanel = overlays.adverts;
    keys.leaderboardPanel = overlays.leaderboard;
    keys.playButton = screen.playBtn->GetComponent<engine::UIButton>();
    BuildPauseOverlay(engine);
    return screen;
}

}  // namespace VarnelGames
