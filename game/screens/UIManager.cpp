#include "game/screens/UIManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/RectRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include "game/run/GameManager.h"

namespace VarnelGames {

using engine::Engine;

void UIManager::Awake() {
    engine::ClaimNewestInstance(instance, *this);
    SubscribeWhileEnabled<&UIManager::GameManager_GameStateChanged>(GameManager::GameStateChanged);
}

void UIManager::OnDestroy() { engine::ReleaseInstance(instance, *this); }

void UIManager::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("gameplayPanel", gameplayPanel);
    v.Field("playHint", playHint);
    v.Field("restartHint", restartHint);
}

void UIManager::Start() {
    homeScreen = !GameManager::IsRestart();
    if (gameplayPanel) gameplayPanel->SetEnabled(false);
    Show(playHint, homeScreen);
    Show(restartHint, false);
}

void UIManager::Show(engine::Ref<engine::SpriteRenderer>& hint, bool visible) {
    if (hint) hint->SetEnabled(visible);
}

void UIManager::Update() {
    GameManager* run = GameManager::Instance();
    if (!run || !Engine::Current().GetInput().GetPointerDown()) return;
    if (homeScreen && run->GameState() == GameState::Prepare) {
        homeScreen = false;
        Show(playHint, false);
        run->PlayingGame();  // the home screen's Play
    } else if (gameOverShown && Engine::Current().GameTime() - gameOverAt >= kRestartDelay - 1e-6) {
        gameOverShown = false;
        Show(restartHint, false);
        run->LoadScene(Engine::Current().ActiveSceneName(), 0.0f);  // Restart
    }
}

void UIManager::GameManager_GameStateChanged(GameState obj) {
    if (obj == GameState::GameOver) {
        gameOverShown = true;
        gameOverAt = Engine::Current().GameTime();
        StartTask(ShowRestartHint(kRestartDelay));
    } else if (obj == GameState::FinishState) {
        StartTask(FadingInGameplayPanel(1.5f));
    } else if (obj == GameState::Revive) {
        StartTask(ReviveCountDown(kReviveDelay));
    }
}

engine::FrameTask UIManager::ReviveCountDown(float delay) {
    co_await engine::Seconds{delay};
    // Counted on the game clock, whose frames add up exactly, so a wait of 1 s is 60 frames.
    const double start = Engine::Current().GameTime();
    for (;;) {
        GameManager* run = GameManager::Instance();
        // Gone on (the advert bought the second chance) or ended already: nothing left to count.
        if (!run || run->GameState() != GameState::Revive) co_return;
        const double t = Engine::Current().GameTime() - start;
        if (!(t + 1e-9 < static_cast<double>(run->reviveWaitTime))) {
            run->GameOver();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void UIManager::setContinueAfterVideo() {
    if (GameManager* run = GameManager::Instance()) run->SetContinueGame();
}

engine::FrameTask UIManager::FadingInGameplayPanel(float delay) {
    co_await engine::Seconds{delay};
    engine::RectRenderer* panel = gameplayPanel.Get();
    engine::Color start = panel ? panel->color : engine::Color::Black();
    engine::Color end{start.r, start.g, start.b, 1.0f};
    if (panel) panel->SetEnabled(true);
    const float fadeTime = 1.0f;
    float t = 0.0f;
    while (t < fadeTime) {
        t += Engine::Current().DeltaTime();
        if (panel) panel->color = engine::Color::Lerp(start, end, t / fadeTime);
        co_await engine::NextFrame{};
    }
    if (GameManager* run = GameManager::Instance()) run->LoadScene(Engine::Current().ActiveSceneName(), 0.0f);
}

engine::FrameTask UIManager::ShowRestartHint(float delay) {
    co_await engine::Seconds{delay};
    if (gameOverShown) Show(restartHint, true);
}

void UIManager::DisableGameOverUI() { StartTask(DisableAndEnableGameOverUI()); }

engine::FrameTask UIManager::DisableAndEnableGameOverUI() {
    Show(restartHint, false);
    co_await engine::Seconds{3.0f};
    if (gameOverShown) Show(restartHint, true);
}

void UIManager::UpdateKnifesImg(int32_t, engine::Color, engine::Color) {
    // The knife icons come with the heads-up display.
}

void UIManager::SetBossName(const std::string& name) {
    bossName = name;
    std::transform(bossName.begin(), bossName.end(), bossName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

}  // namespace VarnelGames
