/*
 * Plays the game through its own buttons for a long run, one frame at a time, and counts what
 * happens. Read turns the game's event lines into counts and a few flags; the playing methods run
 * frames until those counts, or the buttons on screen, show that a step is done. They share
 * playing_, which says whose play the events belong to, and lastThrowAt_, which tells when the
 * perfect bot has stopped finding a gap. Waits have a time limit, so a game that hangs gives false
 * and not an endless loop.
 */
#include "soak/SoakPlayer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"

#include "game/mobile/DesktopAdverts.h"
#include "game/mobile/DesktopGameServices.h"
#include "game/mobile/DesktopShareSheet.h"
#include "game/mobile/MobileServices.h"
#include "game/run/GameManager.h"
#include "game/scenes/GameSetup.h"

#include "app/ButtonPress.h"
#include "app/StandInServices.h"
#include "support/GameHarness.h"

namespace {

using whirlwood::LeaderboardOpen;
using whirlwood::ShareNoticeShown;

// Long enough for a panel's slide, a press's feedback and a fade to be over.
constexpr double kSettleSeconds = 0.5;
// The random bot looks at a revive panel for a second chance this often.
constexpr int64_t kReviveEvery = 3;

// Takes one pair of surrounding quotes off a field's value: "Playing" in quotes becomes Playing,
// while a bare 12 stays as it is.
std::string Text(const std::string& line, const char* field) {
    std::string v = GameHarness::FieldOf(line, field);
    return v.size() >= 2 && v.front() == '"' ? v.substr(1, v.size() - 2) : v;
}

// Empty when nothing is showing, when only a banner is, or when the adverts in use are not the
// desktop ones.
std::optional<VarnelGames::AdvertKind> FullScreenAdvert() {
    auto* ads = dynamic_cast<VarnelGames::DesktopAdverts*>(&VarnelGames::MobileServices::Ads());
    auto showing = ads ? ads->ShowingNow() : std::nullopt;
    if (!showing || showing->kind == VarnelGames::AdvertKind::Banner) return std::nullopt;
    return showing->kind;
}

// The knife entries of the shop's grid that a tap at their centre would press, in grid order.
std::vector<engine::UIButton*> ShopEntries(engine::Engine& engine) {
    std::vector<engine::UIButton*> entries;
    engine::UIEventSystem& ui = engine::UIEventSystem::Of(engine);
    for (const auto& o : engine.ActiveScene().Objects()) {
        if (!o->IsAlive() || !o->ActiveInHierarchy()) continue;
        auto* button = o->GetComponent<engine::UIButton>();
        if (!button || button->traceName != "HandleOnClick" || !button->IsInteractableNow()) continue;
        // The hit test drops an entry whose centre is covered by something else, since a tap there
        // would press another button.
        if (ui.ButtonAt(button->ViewCentre()) == button) entries.push_back(button);
    }
    return entries;
}

}  // namespace

// The seed goes to the random bot alone.
SoakPlayer::SoakPlayer(engine::Engine& engine, int32_t seed) : engine_(engine), random_(seed) {}

void SoakPlayer::Read(const std::string& line) {
    const std::string event = Text(line, "event");
    if (event == "stage") {
        ++counts_.stagesBuilt;
        // Keeps the maximum because a new run may build lower stages again after a high one.
        counts_.highestStage = std::max<int64_t>(counts_.highestStage, std::stoll(Text(line, "number")));
    } else if (event == "state") {
        const std::string state = Text(line, "state");
        // Only stages finished under the perfect bot count here; ClearStages measures its progress
        // by this number.
        if (state == "FinishState" && playing_ == &perfect_) ++counts_.perfectStages;
        // Entering play restarts the clock, so time spent on a panel or between stages is not
        // taken for a bot that finds no gap.
        if (state == "Playing") lastThrowAt_ = engine_.GameTime();
        if (state == "GameOver") ++counts_.lostRuns;
    } else if (event == "panel" && Text(line, "visible") == "true") {
        const std::string name = Text(line, "name");
        const int64_t shown = ++counts_.panelsShown[name];
        // Panels 3, 6, 9 and so on are taken. The others set the flag back to false, so an earlier
        // choice does not linger.
        if (name == "revive") takeTheNextRevive_ = shown % kReviveEvery == 0;
    } else if (event == "advert" && Text(line, "action") == "show") {
        ++counts_.advertsShown[Text(line, "kind")];
    } else if (event == "throw") {
        lastThrowAt_ = engine_.GameTime();
    } else if (event == "scene") {
        ++counts_.scenesLoaded[Text(line, "name")];
    }
}

// The time limit is counted in frames, sixty to a second: 0.5 seconds gives 30. The condition is
// tested before each frame and once more after the last, so a condition already met runs no frame
// at all. Without a bot, playing_ becomes null and stages finished meanwhile do not count as
// perfect.
bool SoakPlayer::RunUntil(const std::function<bool()>& done, double seconds, whirlwood::Bot* bot) {
    const auto frames = static_cast<int64_t>(std::ceil(seconds * 60.0));
    playing_ = bot;
    for (int64_t i = 0; i < frames; ++i) {
        if (done()) return true;
        if (bot) {
            bot->BeforeFrame(engine_);
        } else if (FullScreenAdvert() == VarnelGames::AdvertKind::Interstitial) {
            // An interstitial may come over any screen; the player closes it at once.
            if (engine::UIButton* close = whirlwood::PressableButton(engine_, "CloseAdvertBtn"))
                whirlwood::TapButton(engine_, *close);
        }
        engine_.RunFrame(engine::Engine::kFixedDeltaTime);
    }
    return done();
}

// Runs its 30 frames whatever happens and returns true, so that it can stand in a chain of &&
// steps.
bool SoakPlayer::Settle() {
    RunUntil([] { return false; }, kSettleSeconds);
    return true;
}

bool SoakPlayer::PressWhenShown(const char* name, double seconds) {
    engine::UIButton* button = nullptr;
    // The button is looked up afresh at each check and tapped before another frame runs, so the
    // pointer cannot be left over from an earlier frame.
    if (!RunUntil([&] { return (button = whirlwood::PressableButton(engine_, name)) != nullptr; }, seconds))
        return false;
    whirlwood::TapButton(engine_, *button);
    engine_.RunFrame(engine::Engine::kFixedDeltaTime);
    return true;
}

bool SoakPlayer::NoThrowSticks() const {
    VarnelGames::GameManager* run = VarnelGames::GameManager::Instance();
    return run && run->GameState() == VarnelGames::GameState::Playing && run->ThrowableKnife() &&
           engine_.GameTime() - lastThrowAt_ >= kNoGapAfterSeconds;
}

// The target is relative: with 7 perfect stages counted, a call for 3 aims at 10. The time limit
// starts anew for each stage. True means the game did not hang, not that the target was reached,
// because a stage where no throw sticks ends the call early.
bool SoakPlayer::ClearStages(int64_t stages) {
    const int64_t target = counts_.perfectStages + stages;
    while (counts_.perfectStages < target) {
        const int64_t before = counts_.perfectStages;
        if (!RunUntil([&] { return counts_.perfectStages > before || NoThrowSticks(); }, kStuckAfterSeconds,
                      &perfect_))
            return false;
        // RunUntil succeeded but the count did not rise, so it was NoThrowSticks that ended the
        // wait.
        if (counts_.perfectStages == before) {
            ++counts_.stagesWithoutAGap;
            return true;
        }
    }
    return true;
}

bool SoakPlayer::LoseARun() {
    // The random bot skips every revive panel; the player takes over for the ones where the
    // advert is watched.
    const int64_t before = counts_.lostRuns;
    // Both parts are needed: the event says this run was lost, and the button says the panel can
    // now be used.
    const auto lost = [&] {
        return counts_.lostRuns > before && whirlwood::PressableButton(engine_, "RestartBtn") != nullptr;
    };
    const auto frames = static_cast<int64_t>(std::ceil(kStuckAfterSeconds * 60.0));
    // This loop runs frames without RunUntil, so it has to set playing_ itself; otherwise stages
    // finished here could be credited to the perfect bot.
    playing_ = &random_;
    for (int64_t i = 0; i < frames; ++i) {
        if (lost()) return true;
        // Until the button can be pressed this stays null and the random bot carries on.
        engine::UIButton* revive =
            takeTheNextRevive_ ? whirlwood::PressableButton(engine_, "ReviveBtn") : nullptr;
        if (revive) {
            whirlwood::TapButton(engine_, *revive);
            // Cleared so that one panel gets one tap; Read decides again when the next panel
            // shows.
            takeTheNextRevive_ = false;
            ++counts_.revivesTaken;
        } else {
            random_.BeforeFrame(engine_);
        }
        engine_.RunFrame(engine::Engine::kFixedDeltaTime);
    }
    return lost();
}

// The button is checked again after settling, because an interstitial may come up or the panel may
// still change in that half second.
bool SoakPlayer::BackOnTheGameOverPanel() {
    return RunUntil([&] { return whirlwood::PressableButton(engine_, "RestartBtn") != nullptr; }, 10.0) &&
           Settle() && whirlwood::PressableButton(engine_, "RestartBtn") != nullptr;
}

// Starts on the game over panel and, on success, ends with a new run in play.
bool SoakPlayer::VisitTheShop(int64_t visit) {
    if (!PressWhenShown("CharacterBtn") ||
        !RunUntil(
            [&] {
                return engine_.ActiveSceneName() == VarnelGames::kCharacterScene &&
                       whirlwood::PressableButton(engine_, "BackBtn") != nullptr;
            },
            5.0))
        return false;
    // A different knife each visit: bought when the coins allow, chosen when owned. The grid is
    // built before the shop's first frame.
    std::vector<engine::UIButton*> entries;
    // An empty grid fails here, which also keeps the remainder below from dividing by zero. With 5
    // entries, visit 7 taps entry 2.
    if (!RunUntil([&] { return !(entries = ShopEntries(engine_)).empty(); }, 2.0)) return false;
    whirlwood::TapButton(engine_, *entries[static_cast<size_t>(visit) % entries.size()]);
    Settle();
    if (whirlwood::PressableButton(engine_, "UnlockBtn")) {
        PressWhenShown("UnlockBtn");
        Settle();
    }
    // Either button is expected to leave the shop; Back serves when the knife shown cannot be
    // selected, for instance because it was not bought.
    if (!PressWhenShown(whirlwood::PressableButton(engine_, "SelectBtn") ? "SelectBtn" : "BackBtn"))
        return false;
    // Back in the game, where play starts again by itself (the home screen shows only at the
    // app's first start).
    return RunUntil(
        [&] {
            VarnelGames::GameManager* run = VarnelGames::GameManager::Instance();
            return engine_.ActiveSceneName() == VarnelGames::kGameplayScene && run &&
                   run->GameState() == VarnelGames::GameState::Playing;
        },
        5.0);
}

// The remainder picks the side trip and 0 means none. Trips 1 to 3 end on the game over panel
// again, but the shop ends in play, so a caller cannot count on the panel afterwards.
bool SoakPlayer::Detour(int64_t which) {
    if (!BackOnTheGameOverPanel()) return false;
    switch (which % 5) {
        case 1:
            // The first press may only sign in.
            if (!PressWhenShown("SHowLeaderBoardBtn")) return false;
            if (!LeaderboardOpen() && !PressWhenShown("SHowLeaderBoardBtn")) return false;
            return RunUntil([] { return LeaderboardOpen(); }, 2.0) && PressWhenShown("CloseLeaderboardBtn") &&
                   BackOnTheGameOverPanel();
        case 2:
            // Offered only while an advert is ready. Watched to its end: the coins fly in and the
            // panel comes back.
            if (!whirlwood::PressableButton(engine_, "FreeCoinsBtn")) return true;
            // With no bot, RunUntil closes interstitials only, so the rewarded advert is left to
            // run out by itself.
            return PressWhenShown("FreeCoinsBtn") &&
                   RunUntil([] { return FullScreenAdvert() == VarnelGames::AdvertKind::Rewarded; }, 2.0) &&
                   RunUntil([] { return !FullScreenAdvert(); }, 10.0) && BackOnTheGameOverPanel();
        case 3:
            return PressWhenShown("NativeShareBtn") && RunUntil([] { return ShareNoticeShown(); }, 2.0) &&
                   BackOnTheGameOverPanel();
        case 4:
            // Dividing by 5 numbers the shop visits in sequence: 4, 9 and 14 become visits 0, 1
            // and 2, which step through the grid.
            return VisitTheShop(which / 5);
        default:
            return true;
    }
}
