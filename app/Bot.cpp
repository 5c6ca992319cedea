/*
 * Turns what the screen shows before a frame into at most one queued tap. BeforeFrame looks for
 * buttons first and returns at the first it finds, so a throw is considered only when none can be
 * pressed. The close and restart buttons share one wait, kept by PressAfterWait and cleared by the
 * other branches. Subclasses supply only the throw decision.
 */
#include "app/Bot.h"

#include <iterator>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include "game/mobile/DesktopAdverts.h"
#include "game/mobile/MobileServices.h"
#include "game/playfield/DynamicKnifeController.h"
#include "game/run/GameManager.h"

#include "app/ButtonPress.h"

namespace whirlwood {

namespace {

// Game time is counted in whole frames; a wait is over within a rounding of its end.
constexpr double kTimeSlack = 1e-6;

bool InterstitialShowing() {
    auto* ads = dynamic_cast<VarnelGames::DesktopAdverts*>(&VarnelGames::MobileServices::Ads());
    auto showing = ads ? ads->ShowingNow() : std::nullopt;
    return showing && showing->kind == VarnelGames::AdvertKind::Interstitial;
}

}  // namespace

std::unique_ptr<Bot> Bot::Create(const std::string& name, int32_t seed) {
    if (name == "perfect") return std::make_unique<PerfectBot>();
    if (name == "random") return std::make_unique<RandomBot>(seed);
    return nullptr;
}

// True means the button shows, tapped or not, so the caller goes no further. A button first seen
// at 10.0 is tapped once game time reaches 11.0; the wait then clears, so one that still shows
// waits another full second.
bool Bot::PressAfterWait(engine::Engine& engine, engine::UIButton* button, const char* name) {
    if (!button) return false;
    const double now = engine.GameTime();
    if (!waiting_ || waiting_->name != name) waiting_ = Waiting{name, now};
    if (now + kTimeSlack >= waiting_->since + kPressAfterSeconds) {
        TapButton(engine, *button);
        waiting_.reset();
    }
    return true;
}

void Bot::BeforeFrame(engine::Engine& engine) {
    // The buttons it looks for, found in one walk of the objects each frame.
    static constexpr std::string_view kNames[] = {"CloseAdvertBtn", "PlayBtn", "SkipBtn", "RestartBtn"};
    engine::UIButton* found[std::size(kNames)];
    PressableButtons(engine, kNames, found);
    // Bound by position, so this order must match kNames.
    auto [close, play, skip, restart] = found;
    // A full-screen advert covers everything: nothing else can be pressed until it goes.
    if (close) {
        if (InterstitialShowing()) {
            PressAfterWait(engine, close, "CloseAdvertBtn");
        } else {
            waiting_.reset();
        }
        return;
    }
    if (play) {
        waiting_.reset();
        TapButton(engine, *play);
        return;
    }
    if (skip) {
        waiting_.reset();
        TapButton(engine, *skip);
        return;
    }
    if (PressAfterWait(engine, restart, "RestartBtn")) return;
    waiting_.reset();
    VarnelGames::GameManager* run = VarnelGames::GameManager::Instance();
    // WantsThrow is asked last: PerfectBot uses the run and its knife unchecked, and RandomBot
    // draws a number only while a knife is ready.
    if (run && run->ThrowableKnife() && WantsThrow())
        engine.GetInput().Queue({engine::InputEvent::Kind::Tap, {0.5f, 0.5f}, ""});
}

bool PerfectBot::WantsThrow() {
    auto* knife = VarnelGames::GameManager::Instance()->ThrowableKnife();
    VarnelGames::ThrowDecision d = knife->DecideThrow();
    return d.hitSomething && !d.fails;
}

bool RandomBot::WantsThrow() { return random_.Value() < 0.08f; }

}  // namespace whirlwood
