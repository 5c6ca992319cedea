// How the game screen moves: panels pop up part by part, the coin counter bounces when the
// balance changes, a boss's banner is shown in the middle as its stage begins. The motion never
// holds back what the screen says or when.

#include <gtest/gtest.h>

#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIRect.h"

#include "game/services/CoinManager.h"

#include "tests/game/screens/ScreenFixture.h"

namespace {

float ScaleOf(const engine::SceneObject* object) { return object->GetTransform().LocalScale().x; }

}  // namespace

TEST(ScreenMotion, TheGameOverPanelPopsUpPartByPartAndIsPressableAtOnce) {
    GameHarness h;
    StartPlaying(h);
    auto& s = Screen();
    RunCtl().GameOver();
    ASSERT_TRUE(RunUntil(h, [&] { return Shown(s.restartBtn); }));
    // The record first, the buttons after it, all still small when the panel shows.
    EXPECT_LT(ScaleOf(&s.highestStateTxt->Owner()), 0.7f);
    EXPECT_LT(ScaleOf(s.restartBtn.Get()), 0.7f);
    h.Frames(8);
    EXPECT_GT(ScaleOf(&s.highestStateTxt->Owner()), ScaleOf(s.restartBtn.Get())) << "one after another";
    h.Frames(20);
    for (const engine::SceneObject* part :
         {&s.highestStateTxt->Owner(), s.restartBtn.Get(), s.shareBtn.Get(), &s.dailyRewardBtn->Owner()})
        EXPECT_FLOAT_EQ(ScaleOf(part), 1.0f) << part->Name();

    // A press in the first frame of the panel lands: a button grows about its own centre.
    h.LoseAndReload();
    RunCtl().GameOver();
    ASSERT_TRUE(RunUntil(h, [&] { return Shown(Screen().restartBtn); }));
    EXPECT_TRUE(h.Press("RestartBtn"));
}

TEST(ScreenMotion, TheCoinCounterBouncesWhenTheBalanceChangesAndSaysItAtOnce) {
    GameHarness h;
    StartPlaying(h);
    auto& s = Screen();
    h.Frames(30);
    EXPECT_FLOAT_EQ(ScaleOf(s.coinUI.Get()), 1.0f);
    VarnelGames::CoinManager::Instance()->AddCoins(7);
    h.Frames(1);
    EXPECT_EQ(s.coinsTxt->text, "7") << "the balance shows in the next frame, bounce or not";
    h.Frames(4);
    EXPECT_GT(ScaleOf(s.coinUI.Get()), 1.15f);
    h.Frames(20);
    EXPECT_FLOAT_EQ(ScaleOf(s.coinUI.Get()), 1.0f);
    h.Frames(30);
    EXPECT_FLOAT_EQ(ScaleOf(s.coinUI.Get()), 1.0f) << "an unchanged balance is still";
}

TEST(ScreenMotion, ABossBannerIsShownBelowTheTargetAsItsStageBeginsThenRisesToTheTop) {
    GameHarness h;
    StartPlaying(h, {"GameManager.testingBossState=3"});
    auto& s = Screen();
    ASSERT_TRUE(Shown(s.bossFightUI));
    auto* banner = s.bossFightUI->GetComponent<engine::UIRect>();
    const float home = -72.0f;
    EXPECT_LT(banner->anchoredPosition.y, -700.0f);
    h.Frames(50);  // while the cover fades it stays in the middle, at full size
    EXPECT_LT(banner->anchoredPosition.y, -700.0f);
    EXPECT_GT(ScaleOf(s.bossFightUI.Get()), 0.85f);
    h.Frames(40);  // 1.5 s in
    EXPECT_FLOAT_EQ(banner->anchoredPosition.y, home);
    EXPECT_FLOAT_EQ(ScaleOf(s.bossFightUI.Get()), 1.0f);
    EXPECT_EQ(s.bossNameTxt->text, "BOSS THREE");
}
