/*
 * Plays runs to their loss through the test harness and checks what the game-over panel then
 * shows, reports and pays. Most tests build a GameHarness, enter play with StartPlaying and lose
 * with LoseAndShowGameOver; they then read the live widgets through Screen() and past events from
 * the harness's trace. Time is counted in frames, 60 to the second, so a wait is either an exact
 * number of frames or a RunUntil with a limit. Settings such as "AdManager.rewardedCoins=7" go in
 * with StartPlaying, because they have to be in place before the run begins.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/UIRect.h"

#include "game/mobile/DesktopAdverts.h"
#include "game/mobile/DesktopGameServices.h"
#include "game/mobile/MobileServices.h"
#include "game/run/GameManager.h"
#include "game/services/CoinManager.h"
#include "game/services/StateManager.h"

#include "tests/game/screens/ScreenFixture.h"

using VarnelGames::AdvertMode;
using VarnelGames::DesktopAdverts;
using VarnelGames::DesktopGameServices;
using VarnelGames::GameState;
using VarnelGames::MobileServices;

// The stored record (20) and the stage being lost (7) differ on purpose: if the label or the
// leaderboard took the current stage, they would read 7 and the test would fail. The record is
// written before StartPlaying, so the run begins with it in place.
TEST(GameOverSequence, ThePanelShowsTheRecordNotTheLostStageAndReportsIt) {
    GameHarness h;
    h.Prefs().SetInt("HIGHESTSTATE", 20);
    MobileServices::Games().Initialise();  // signed in: the report is taken
    StartPlaying(h, {"GameManager.testingNormalState=7"});
    ASSERT_EQ(VarnelGames::StateManager::Instance()->CurrentState(), 7);
    RunCtl().GameOver();
    const size_t at = h.Engine().FrameCount();
    auto& s = Screen();
    // The loss comes between frames: `at` is the next frame, and the panel shows in the frame
    // half a second after it begins.
    h.Frames(30);
    // Thirty frames have run, `at` to `at` + 29, so this is the last moment at which the heads-up
    // display still stands.
    EXPECT_FALSE(Shown(s.highestStateTxt));
    EXPECT_TRUE(Shown(s.gameplayUI));
    h.Frames(1);  // half a second after the loss
    EXPECT_FALSE(Shown(s.gameplayUI));
    EXPECT_TRUE(Shown(s.gameOverUI));
    EXPECT_FALSE(Shown(s.gameNameTxt));
    EXPECT_FALSE(Shown(s.playBtn));
    // The free coins button is left out of this list because it depends on a rewarded advert being
    // ready, which has its own test below.
    for (const engine::SceneObject* shown :
         {&s.highestStateTxt->Owner(), s.restartBtn.Get(), s.shareBtn.Get(), &s.dailyRewardBtn->Owner(),
          &s.shareImage->Owner()})
        EXPECT_TRUE(Shown(shown)) << shown->Name();
    EXPECT_EQ(s.highestStateTxt->text, "HIGHEST STATE: 20");
    ASSERT_EQ(h.Field("leaderboard", "score"), (std::vector<std::string>{"20"}));
    // The report, the hiding of the heads-up display and the showing of the panel all belong to
    // the same frame, `at` + 30. The one-element vectors below also prove that each panel change
    // happened just once.
    EXPECT_EQ(FrameOf(h.Lines("leaderboard").back()), static_cast<int>(at) + 30);
    EXPECT_EQ(DesktopGameServices::BestScore("leaderboard_score"), 20);
    EXPECT_EQ(PanelFrames(h, "hud", false), (std::vector<int>{static_cast<int>(at) + 30}));
    EXPECT_EQ(PanelFrames(h, "gameover", true), (std::vector<int>{static_cast<int>(at) + 30}));
}

// Here the run is lost by throwing a knife with a blocker in place, not by calling GameOver()
// directly, so the picture is taken on the way a player loses.
TEST(GameOverSequence, TheScreenshotOfTheLostRunIsShownInItsFrame) {
    GameHarness h(ThreeKnifeStages(), {}, 1, HarnessScreen{180, 320});
    StartPlaying(h);
    Blocker(h, 0.0f, 2.0f);
    WithoutAdverts();
    ASSERT_TRUE(h.WaitUntilThrowable());
    h.Tap();
    ASSERT_TRUE(RunUntil(
        h, [] { return Shown(Screen().restartBtn); }, 300));
    // RunUntil stops as soon as the restart button shows, so the picture must already be there by
    // then and may not arrive some frames later.
    const engine::Image& shot = Screen().shareImage->texture;
    EXPECT_GT(shot.Width(), 0);
    EXPECT_GT(shot.Height(), shot.Width());  // the screen's shape
}

// The adverts are replaced before the run starts, so the panel is built up with the chosen mode.
// Press() returns whether the button could be pressed, which ties the button's visibility and its
// use to the same condition.
TEST(GameOverSequence, FreeCoinsAreOfferedOnlyWhenARewardedAdvertIsReady) {
    for (AdvertMode mode : {AdvertMode::Ready, AdvertMode::Never}) {
        GameHarness h(ThreeKnifeStages());
        MobileServices::InstallAdverts(std::make_unique<DesktopAdverts>(mode));
        StartPlaying(h);
        LoseAndShowGameOver(h);
        EXPECT_EQ(Shown(Screen().freeCoinsBtn), mode == AdvertMode::Ready);
        EXPECT_EQ(h.Press("FreeCoinsBtn"), mode == AdvertMode::Ready);
    }
}

// The interstitial is switched off, which leaves the rewarded advert as the one under test.
TEST(GameOverSequence, AWatchedFreeCoinsAdvertPaysItsCoinsWhileThePanelStepsAside) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h, {"AdManager.rewardedCoins=7", "AdManager.showInterstitialAd=false"});
    LoseAndShowGameOver(h);
    ASSERT_TRUE(h.Press("FreeCoinsBtn"));
    h.Frames(1);
    auto& s = Screen();
    EXPECT_FALSE(Shown(s.freeCoinsBtn));
    // The same kind of advert can also continue a run; this flag must stay false so that watching
    // for coins does not count as a revive.
    EXPECT_FALSE(s.IsWatchAdToContinue());
    ASSERT_TRUE(RunUntil(
        h, [&s] { return !Shown(s.gameOverUI); }, 200));  // the advert is over
    EXPECT_EQ(h.Field("advert", "action").back(), "\"complete\"");
    h.Frames(30);
    EXPECT_EQ(VarnelGames::CoinManager::Instance()->Coins(), 7);
    ASSERT_TRUE(RunUntil(
        h, [&s] { return Shown(s.gameOverUI); }, 200));
    EXPECT_FALSE(Shown(s.freeCoinsBtn));  // once per game-over panel
    // Paying coins leaves the run lost: the panel's return is not a new state.
    EXPECT_EQ(RunCtl().GameState(), GameState::GameOver);
}

// The second call comes while the panel is already hidden and must not lengthen the wait. Frames
// 60 + 120 make the 180 of three seconds, so the panel is due back in the next frame, counted from
// the first call.
TEST(GameOverSequence, TheMenuStepsAsideForThreeSecondsFromTheFirstOfTwoCalls) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    LoseAndShowGameOver(h);
    auto& s = Screen();
    s.DisableGameOverUI();
    EXPECT_FALSE(Shown(s.gameOverUI));
    h.Frames(60);
    s.DisableGameOverUI();  // a second later
    h.Frames(120);
    EXPECT_FALSE(Shown(s.gameOverUI));
    h.Frames(1);  // the frame three seconds after the first call
    EXPECT_TRUE(Shown(s.gameOverUI));
    // Three seconds after the second call falls within these 120 frames, so a second timer, or a
    // second hiding, would show up here.
    for (int i = 0; i < 120; ++i) {
        h.Frames(1);
        EXPECT_TRUE(Shown(s.gameOverUI)) << i;
    }
    // Back in its game-over form, as it went.
    EXPECT_TRUE(Shown(s.restartBtn));
    // One showing for the loss and one for the return; the ignored call adds none.
    EXPECT_EQ(PanelFrames(h, "gameover", true).size(), 2u);
}

// Coins paid on the game-over panel rise on a counter that shows while the panel steps aside,
// and the counter goes with the coins.
TEST(GameOverSequence, CoinsPaidOnThePanelRiseOnACounterShownWhileThePanelStepsAside) {
    struct Case {
        const char* button;
        int32_t coins;
    };
    for (Case c : {Case{"FreeCoinsBtn", 7}, Case{"DailyRewardBtn", 60}}) {
        SCOPED_TRACE(c.button);
        GameHarness h(ThreeKnifeStages());
        // Equal minimum and maximum pin the gift to 60 coins, so the final count can be checked
        // exactly.
        StartPlaying(h, {"AdManager.rewardedCoins=7", "AdManager.showInterstitialAd=false",
                         "DailyRewardManager.minRewardValue=60", "DailyRewardManager.maxRewardValue=60"});
        LoseAndShowGameOver(h);
        auto& s = Screen();
        EXPECT_FALSE(Shown(s.payoutCoinUI));
        ASSERT_TRUE(h.Press(c.button));
        // The limit has to cover the free coins case, in which an advert plays before the panel
        // steps aside.
        ASSERT_TRUE(RunUntil(
            h, [&s] { return !Shown(s.gameOverUI); }, 300));
        std::vector<std::string> seen;
        while (!Shown(s.gameOverUI)) {
            ASSERT_TRUE(Shown(s.payoutCoinUI));
            ASSERT_TRUE(s.payoutCoinUI->GetComponent<engine::UIRect>()->Visible());
            // Only changes are kept, so `seen` is the sequence of different numbers shown, however
            // many frames each one lasted.
            if (seen.empty() || seen.back() != s.payoutCoinsTxt->text) seen.push_back(s.payoutCoinsTxt->text);
            ASSERT_LT(seen.size(), 200u);
            h.Frames(1);
        }
        EXPECT_FALSE(Shown(s.payoutCoinUI));
        // Two or more different texts mean that the number rose in view and was not simply set to
        // its final value.
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen.front(), "0");
        EXPECT_EQ(seen.back(), std::to_string(c.coins));
        // The player starts with no coins, so the payout, the last number on the counter and the
        // balance are all the same.
        EXPECT_EQ(VarnelGames::CoinManager::Instance()->Coins(), c.coins);
    }
}
