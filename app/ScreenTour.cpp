#include "app/ScreenTour.h"

#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIImage.h"

#include "game/mobile/DesktopAdverts.h"
#include "game/mobile/DesktopGameServices.h"
#include "game/mobile/DesktopShareSheet.h"
#include "game/mobile/MobileServices.h"
#include "game/playfield/DynamicKnifeController.h"
#include "game/run/GameManager.h"
#include "game/scenes/GameSetup.h"
#include "game/screens/CharacterHandler.h"
#include "game/screens/CharacterInfo.h"
#include "game/screens/UIManager.h"

#include "app/ButtonPress.h"
#include "app/PauseControl.h"
#include "app/StandInServices.h"

namespace whirlwood {

namespace {

using VarnelGames::GameManager;
using VarnelGames::GameState;

// Long enough for a panel's slide, a press's feedback and a fade to be over.
constexpr double kSettleSeconds = 0.5;
// The longest a screen's widgets move after it has settled.
constexpr double kMotionSeconds = 3.0;
// The revive panel's countdown ring, a second into its four.
constexpr double kReviveShownSeconds = 1.0;

bool FullScreenAdvert(VarnelGames::AdvertKind kind) {
    VarnelGames::DesktopAdverts* ads = StandInAdverts();
    auto showing = ads ? ads->ShowingNow() : std::nullopt;
    return showing && showing->kind == kind;
}

void TapToThrow(engine::Engine& engine) {
    engine.GetInput().Queue({engine::InputEvent::Kind::Tap, {0.5f, 0.5f}, ""});
}

}  // namespace

const std::vector<std::string>& ScreenTour::Screens() {
    static const std::vector<std::string> screens = {
        "home",     "home-pause",      "hud",         "pause",        "advert-banner", "revive",
        "gameover", "advert-rewarded", "leaderboard", "share-notice", "boss",          "advert-interstitial",
        "shop"};
    return screens;
}

bool ScreenTour::InMotion() const {
    for (const engine::Scene* scene : {&engine_.ActiveScene(), &engine_.PersistentScene()}) {
        for (const auto& o : scene->Objects()) {
            if (!o->IsAlive() || !o->IsLive() || !o->ActiveInHierarchy()) continue;
            const auto* animator = o->GetComponent<engine::UIAnimator>();
            if (animator && animator->Enabled() && !animator->Finished()) return true;
        }
    }
    return false;
}

bool ScreenTour::RunUntil(const std::function<bool()>& done, double seconds) {
    const auto frames = static_cast<int64_t>(std::ceil(seconds * 60.0));
    for (int64_t i = 0; i < frames; ++i) {
        if (done()) return true;
        engine_.RunFrame(engine::Engine::kFixedDeltaTime);
    }
    return done();
}

void ScreenTour::RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
}

bool ScreenTour::Press(const char* name) {
    engine::UIButton* button = PressableButton(engine_, name);
    if (!button) return false;
    TapButton(engine_, *button);
    return true;
}

bool ScreenTour::PressWhenShown(const char* name, double seconds) {
    if (!RunUntil([&] { return PressableButton(engine_, name) != nullptr; }, seconds)) return false;
    Press(name);
    engine_.RunFrame(engine::Engine::kFixedDeltaTime);
    return true;
}

bool ScreenTour::OnePlayOn() const {
    GameManager* run = GameManager::Instance();
    VarnelGames::UIManager* screen = VarnelGames::UIManager::Instance();
    // The cover has faded away and a knife waits to be thrown.
    return run && screen && run->GameState() == GameState::Playing && run->ThrowableKnife() &&
           !(screen->gameplayPanel && screen->gameplayPanel->Owner().ActiveInHierarchy());
}

void ScreenTour::ThrowIfItSticks() {
    GameManager* run = GameManager::Instance();
    VarnelGames::DynamicKnifeController* knife = run ? run->ThrowableKnife() : nullptr;
    if (!knife) return;
    VarnelGames::ThrowDecision d = knife->DecideThrow();
    if (d.hitSomething && !d.fails) TapToThrow(engine_);
}

bool ScreenTour::LoseAKnife() {
    // The stage's first knife goes into the wood; the next throw that would meet it is thrown.
    const GameManager* stage = nullptr;
    bool stuck = false;
    return RunUntil(
        [&] {
            GameManager* run = GameManager::Instance();
            if (!run) return false;
            if (run->GameState() == GameState::Revive || run->GameState() == GameState::GameOver) return true;
            if (run != stage) {
                stage = run;
                stuck = false;
            }
            VarnelGames::DynamicKnifeController* knife = run->ThrowableKnife();
            if (!knife) return false;
            VarnelGames::ThrowDecision d = knife->DecideThrow();
            const bool sticks = d.hitSomething && !d.fails;
            // The last knife would finish the stage instead.
            if (d.fails || (sticks && !stuck && run->KnifeCount() > 1)) {
                stuck = stuck || sticks;
                TapToThrow(engine_);
            }
            return false;
        },
        60.0);
}

bool ScreenTour::PlayToTheFirstBoss() {
    return RunUntil(
        [&] {
            GameManager* run = GameManager::Instance();
            if (run && run->IsBossState() && OnePlayOn()) return true;
            ThrowIfItSticks();
            return false;
        },
        kBossWithinSeconds);
}

bool ScreenTour::ViewAKnifeOutOfReach() {
    // The third knife: a fresh game's balance is short of its price, so the shop says by how much.
    auto third = [this]() -> engine::UIButton* {
        for (const auto& o : engine_.ActiveScene().Objects()) {
            auto* entry = o->IsAlive() ? o->GetComponent<VarnelGames::CharacterInfo>() : nullptr;
            auto* button = entry ? o->GetComponent<engine::UIButton>() : nullptr;
            if (button && entry->characterSequenceNumber == 2 && button->IsInteractableNow()) return button;
        }
        return nullptr;
    };
    if (!RunUntil([&] { return third() != nullptr; }, 2.0)) return false;
    TapButton(engine_, *third());
    engine_.RunFrame(engine::Engine::kFixedDeltaTime);
    auto* handler = engine_.FindFirst<VarnelGames::CharacterHandler>();
    return handler && handler->SelectedCharInfo() &&
           handler->SelectedCharInfo()->characterSequenceNumber == 2;
}

std::vector<std::string> ScreenTour::Run(const Visit& visit) {
    struct Step {
        std::function<bool()> reach;
        std::function<bool()> leave;  // back to where the next step starts from
    };
    auto wait = [this](double seconds) {
        RunFor(seconds);
        return true;
    };
    // A screen is pictured at rest: after its panels' motion, however late they came.
    auto settle = [&] {
        return wait(kSettleSeconds) && RunUntil([&] { return !InMotion(); }, kMotionSeconds);
    };
    auto nothing = [] { return true; };
    PauseControl pause(engine_, engine_.GetModule<engine::Renderer2D>(), false);
    auto gameOverAgain = [this] {
        return RunUntil([&] { return PressableButton(engine_, "RestartBtn") != nullptr; }, 8.0);
    };

    // The window's own pause, as when the player leaves it; the next tap resumes, and goes no
    // further.
    auto pauseNow = [&] {
        pause.Pause();
        return pause.Paused();
    };
    auto resumeByTap = [&] {
        TapToThrow(engine_);
        return pause.TakeInput();
    };

    const Step steps[] = {
        // home
        {[&] { return RunUntil([&] { return PressableButton(engine_, "PlayBtn"); }, 5.0) && settle(); },
         nothing},
        // home-pause: the window's pause over the home screen, whose own Play it must not double
        {pauseNow, resumeByTap},
        // hud
        {[&] { return PressWhenShown("PlayBtn") && RunUntil([&] { return OnePlayOn(); }, 5.0); }, nothing},
        // pause: the same, in the middle of play
        {pauseNow, resumeByTap},
        // advert-banner: every other picture shows the banner at the bottom; here, the top edge
        {[&] {
             VarnelGames::DesktopAdverts* ads = StandInAdverts();
             if (!ads || !ads->BannerShown()) return false;
             ads->ShowBanner(VarnelGames::BannerPosition::Top);
             engine_.RunFrame(engine::Engine::kFixedDeltaTime);
             return true;
         },
         [&] {
             StandInAdverts()->ShowBanner(VarnelGames::BannerPosition::Bottom);
             engine_.RunFrame(engine::Engine::kFixedDeltaTime);
             return true;
         }},
        // revive
        {[&] {
             return LoseAKnife() &&
                    RunUntil([&] { return PressableButton(engine_, "SkipBtn") != nullptr; }, 3.0) &&
                    wait(kReviveShownSeconds);
         },
         nothing},
        // gameover (the first Skip: no advert yet)
        {[&] { return PressWhenShown("SkipBtn") && gameOverAgain() && settle(); }, nothing},
        // advert-rewarded, watched to its end: the coins fly in and the panel comes back
        {[&] {
             return PressWhenShown("FreeCoinsBtn") &&
                    RunUntil([] { return FullScreenAdvert(VarnelGames::AdvertKind::Rewarded); }, 2.0) &&
                    settle();
         },
         [&] {
             return RunUntil([] { return !FullScreenAdvert(VarnelGames::AdvertKind::Rewarded); }, 5.0) &&
                    gameOverAgain() && settle();
         }},
        // leaderboard: the first press may only sign in
        {[&] {
             if (!PressWhenShown("SHowLeaderBoardBtn")) return false;
             if (!LeaderboardOpen() && !PressWhenShown("SHowLeaderBoardBtn")) return false;
             return RunUntil([] { return LeaderboardOpen(); }, 2.0) && settle();
         },
         [&] { return PressWhenShown("CloseLeaderboardBtn") && gameOverAgain(); }},
        // share-notice
        {[&] {
             // The notice comes at the end of a frame, after its drawing: one more frame shows it.
             return PressWhenShown("NativeShareBtn") && RunUntil([] { return ShareNoticeShown(); }, 2.0) &&
                    settle() && ShareNoticeShown();
         },
         nothing},
        // boss: Restart, then a careful player's run up to the first boss
        {[&] { return PressWhenShown("RestartBtn") && PlayToTheFirstBoss() && settle(); }, nothing},
        // advert-interstitial: the second Skip brings one over the game-over panel
        {[&] {
             return LoseAKnife() && PressWhenShown("SkipBtn") &&
                    RunUntil([] { return FullScreenAdvert(VarnelGames::AdvertKind::Interstitial); }, 3.0) &&
                    settle();
         },
         [&] { return PressWhenShown("CloseAdvertBtn") && gameOverAgain(); }},
        // shop
        {[&] {
             return PressWhenShown("CharacterBtn") &&
                    RunUntil(
                        [&] {
                            return engine_.ActiveSceneName() == VarnelGames::kCharacterScene &&
                                   PressableButton(engine_, "BackBtn") != nullptr;
                        },
                        3.0) &&
                    ViewAKnifeOutOfReach() && settle();
         },
         nothing},
    };
    const auto& names = Screens();
    assert(std::size(steps) == names.size() && "one step for every screen");
    for (size_t i = 0; i < names.size() && i < std::size(steps); ++i) {
        if (!steps[i].reach()) return {names.begin() + static_cast<std::ptrdiff_t>(i), names.end()};
        visit(names[i]);
        if (!steps[i].leave()) return {names.begin() + static_cast<std::ptrdiff_t>(i) + 1, names.end()};
    }
    return {};
}

}  // namespace whirlwood
