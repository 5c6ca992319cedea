/*
 * Follows a run from a failed knife through the revive panel to one of its ends: the countdown
 * runs out, the player watches an advert and goes on, closes the advert early, or skips.
 * EnterRevive puts the run in the Revive state, the panel shows half a second later, and the tests
 * then step frames or press its buttons. Timings are checked as frame numbers from the trace, at
 * 60 frames a second. The skip tests also read the count kept in the preferences, which outlives a
 * single game.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"

#include "game/mobile/DesktopAdverts.h"
#include "game/mobile/MobileServices.h"
#include "game/run/GameManager.h"
#include "game/services/AdManager.h"

#include "tests/game/screens/ScreenFixture.h"

using VarnelGames::AdvertMode;
using VarnelGames::DesktopAdverts;
using VarnelGames::GameState;
using VarnelGames::MobileServices;
using VarnelGames::UIManager;

namespace {

// A knife has failed in play and a rewarded advert is ready: the run enters Revive now.
void EnterRevive() {
    RunCtl().ReviveOrGameOver();
    // ASSERT_EQ returns from this helper only, so after a failure here the calling test goes on to
    // its own checks.
    ASSERT_EQ(RunCtl().GameState(), GameState::Revive);
}

// Gives the frame of the latest entry into the state, or -1 if the trace has none. Field values
// keep their quotes in the trace, so the name is quoted before it is compared.
int LastStateFrame(const GameHarness& h, const std::string& state) {
    int frame = -1;
    for (const auto& line : h.Lines("state")) {
        if (GameHarness::FieldOf(line, "state") == "\"" + state + "\"") frame = FrameOf(line);
    }
    return frame;
}

DesktopAdverts& Ads() { return dynamic_cast<DesktopAdverts&>(MobileServices::Ads()); }

}  // namespace

TEST(ReviveSequence, TheCountdownEmptiesTheRingOverTheWaitThenEndsTheRun) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h, {"GameManager.reviveWaitTime=4", "AdManager.showInterstitialAd=false"});
    EnterRevive();
    const int revive = LastStateFrame(h, "Revive");
    auto& s = Screen();
    ASSERT_TRUE(RunUntil(
        h, [&s] { return Shown(s.reviveUI); }, 60));
    // Half a second after the run entered Revive.
    EXPECT_EQ(PanelFrames(h, "revive", true), (std::vector<int>{revive + 30}));
    // Four seconds are 240 steps, and the first is taken in the very frame the panel shows, so the
    // ring is already at 239/240, about 0.9958.
    const float first = s.reviveCoverImg->fillAmount;
    EXPECT_LT(first, 1.0f);
    EXPECT_NEAR(first, 1.0f - 1.0f / 240.0f, 1e-5f);
    float last = first;
    // These 238 frames bring the steps to 239, which leaves the ring at 1/240: still above zero,
    // and smaller on every frame.
    for (int frame = 1; frame < 239; ++frame) {
        h.Frames(1);
        EXPECT_LT(s.reviveCoverImg->fillAmount, last) << frame;
        last = s.reviveCoverImg->fillAmount;
        ASSERT_GT(last, 0.0f) << frame;
    }
    // Step 240 empties the ring, but the run ends only on the frame after it. That puts the end
    // 240 frames after the panel showed, not 239.
    h.Frames(1);  // four seconds of countdown
    EXPECT_EQ(s.reviveCoverImg->fillAmount, 0.0f);
    EXPECT_TRUE(Shown(s.reviveUI));
    EXPECT_EQ(RunCtl().GameState(), GameState::Revive);
    h.Frames(1);
    EXPECT_FALSE(Shown(s.reviveUI));
    EXPECT_EQ(RunCtl().GameState(), GameState::GameOver);
    const int over = LastStateFrame(h, "GameOver");
    EXPECT_EQ(over, revive + 30 + 240);
    EXPECT_EQ(PanelFrames(h, "revive", false), (std::vector<int>{over}));
    ASSERT_TRUE(RunUntil(
        h, [&s] { return Shown(s.restartBtn); }, 60));
    EXPECT_EQ(PanelFrames(h, "gameover", true), (std::vector<int>{over + 30}));
}

TEST(ReviveSequence, AWaitOfZeroEndsTheRunAsSoonAsThePanelShows) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h, {"GameManager.reviveWaitTime=0"});
    EnterRevive();
    const int revive = LastStateFrame(h, "Revive");
    ASSERT_TRUE(RunUntil(
        h, [] { return RunCtl().GameState() == GameState::GameOver; }, 60));
    EXPECT_EQ(LastStateFrame(h, "GameOver"), revive + 30);
    // Shown and hidden in that one frame, by the countdown's first step.
    EXPECT_EQ(PanelFrames(h, "revive", true), (std::vector<int>{revive + 30}));
    EXPECT_EQ(PanelFrames(h, "revive", false), (std::vector<int>{revive + 30}));
}

TEST(ReviveSequence, AfterReviveTheCountdownNeverEndsTheRunAndTheWatchedAdvertContinuesIt) {
    GameHarness h(ThreeKnifeStages());
    // A countdown far shorter than the two seconds the advert plays.
    StartPlaying(h, {"GameManager.reviveWaitTime=0.5"});
    EnterRevive();
    auto& s = Screen();
    // The condition does the pressing: Press returns false until the button can be pressed, so the
    // wait ends with the press that is taken.
    ASSERT_TRUE(RunUntil(
        h, [&h] { return h.Press("ReviveBtn"); }, 60));
    h.Frames(1);
    EXPECT_FALSE(Shown(s.reviveUI));
    EXPECT_TRUE(VarnelGames::AdManager::Instance()->isContinueOnRevive);
    EXPECT_TRUE(s.IsWatchAdToContinue());
    EXPECT_EQ(h.Field("advert", "action").back(), "\"show\"");
    const int knives = RunCtl().KnifeCount();
    // The half-second countdown would be over after 30 frames, while the advert needs about 120. A
    // countdown still running would therefore end the wait in GameOver instead of Playing.
    ASSERT_TRUE(RunUntil(
        h, [] { return RunCtl().GameState() != GameState::Revive; }, 200));
    EXPECT_EQ(RunCtl().GameState(), GameState::Playing);
    EXPECT_EQ(h.Field("advert", "action").back(), "\"complete\"");
    EXPECT_EQ(RunCtl().KnifeCount(), knives + 1);
    EXPECT_TRUE(PanelFrames(h, "gameover", true).empty());
    EXPECT_TRUE(Shown(s.gameplayUI));
}

TEST(ReviveSequence, AnAdvertClosedBeforeItsEndEndsTheRunWithTheGameOverPanel) {
    GameHarness h(ThreeKnifeStages());
    MobileServices::InstallAdverts(std::make_unique<DesktopAdverts>(AdvertMode::Close));
    StartPlaying(h);
    EnterRevive();
    ASSERT_TRUE(RunUntil(
        h, [&h] { return h.Press("ReviveBtn"); }, 60));
    ASSERT_TRUE(RunUntil(
        h, [] { return RunCtl().GameState() == GameState::GameOver; }, 200));
    ASSERT_TRUE(RunUntil(
        h, [] { return Shown(Screen().restartBtn); }, 60));
    EXPECT_FALSE(Shown(Screen().reviveUI));
}

// Skip ends the run; every second Skip shows an interstitial, and the count is kept on the
// device, so it goes on after the game is closed and opened again.
TEST(ReviveSequence, EverySecondSkipShowsAnInterstitialCountedAcrossARestartOfTheGame) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // saved data. The folder is also cleared first, in case an earlier process with the same id
    // left one behind.
    const auto folder =
        std::filesystem::temp_directory_path() / ("whirlwood-skips-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The text searched for spans the advert's kind and its action, so rewarded adverts and the
    // closing of an interstitial are not counted.
    auto interstitials = [](const GameHarness& h) {
        int n = 0;
        for (const auto& line : h.Lines("advert"))
            n += line.find("\"interstitial\",\"action\":\"show\"") != std::string::npos;
        return n;
    };
    auto skip = [](GameHarness& h) {
        EnterRevive();
        ASSERT_TRUE(RunUntil(
            h, [&h] { return h.Press("SkipBtn"); }, 60));
        // Counted after the press and before the next frame, so a higher number afterwards can
        // only come from the frame that handles the Skip.
        const size_t saves = h.Lines("save").size();
        h.Frames(1);
        EXPECT_EQ(RunCtl().GameState(), GameState::GameOver);
        EXPECT_FALSE(Shown(Screen().reviveUI));
        EXPECT_GT(h.Lines("save").size(), saves);  // saved at once
    };
    {
        // The harness lives only to the end of this block. The next block builds a second one on
        // the same folder, which stands for closing the game and opening it again.
        GameHarness h(ThreeKnifeStages(), folder);
        StartPlaying(h, {"AdManager.showInterstitialAd=false"});
        skip(h);
        // The fallback of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(h.Prefs().GetInt(UIManager::kSkipCountKey, -1), 1);
        EXPECT_EQ(interstitials(h), 0);
        Ads().Close();
    }
    {
        GameHarness h(ThreeKnifeStages(), folder);
        EXPECT_EQ(h.Prefs().GetInt(UIManager::kSkipCountKey, -1), 1);
        // The interstitial of the second Skip comes even with this setting off, so the one counted
        // below is the Skip's own.
        StartPlaying(h, {"AdManager.showInterstitialAd=false"});
        skip(h);
        EXPECT_EQ(h.Prefs().GetInt(UIManager::kSkipCountKey, -1), 0);
        EXPECT_EQ(interstitials(h), 1);
        // An interstitial covers the screen until it is closed, and would keep the next Skip
        // button from being pressed.
        Ads().Close();
        h.LoseAndReload();
        h.Frames(2);
        skip(h);
        EXPECT_EQ(h.Prefs().GetInt(UIManager::kSkipCountKey, -1), 1);
        // Still the one from before: the third Skip starts a new pair, taking the count from 0 to
        // 1.
        EXPECT_EQ(interstitials(h), 1);
    }
    std::filesystem::remove_all(folder);
}

TEST(ReviveSequence, ACountFromElsewhereIsReadSafely) {
    struct Row {
        int stored;
        int after;
        bool interstitial;
    };
    // A negative count is taken as zero, so -5 becomes 1 and shows nothing. A count that is too
    // high is taken as due, so 7 shows the advert and goes back to 0. The last row is the largest
    // int, where simply adding one would overflow.
    for (const Row& row : {Row{-5, 1, false}, Row{7, 0, true}, Row{2147483647, 0, true}}) {
        GameHarness h(ThreeKnifeStages());
        // Stored before the game starts, as a count left by an earlier session would be.
        h.Prefs().SetInt(UIManager::kSkipCountKey, row.stored);
        StartPlaying(h, {"AdManager.showInterstitialAd=false"});
        EnterRevive();
        ASSERT_TRUE(RunUntil(
            h, [&h] { return h.Press("SkipBtn"); }, 60));
        h.Frames(1);
        EXPECT_EQ(h.Prefs().GetInt(UIManager::kSkipCountKey, -1), row.after) << row.stored;
        EXPECT_EQ(Ads().ShowingNow().has_value(), row.interstitial) << row.stored;
    }
}
