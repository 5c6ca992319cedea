/*
 * Checks which widgets the game screen shows in each state of the game: home, play, boss stage,
 * loss and reload. The tests bring the game to a state through the harness, then compare the
 * widgets returned by Screen() and the panel and scene lines in the trace. A reload replaces the
 * scene, so Screen() has to be asked again after it. The last two tests look at the column of
 * knife icons, its colours, order and drawn size.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/UIRect.h"

#include "game/run/GameManager.h"

#include "tests/game/screens/ScreenFixture.h"

using VarnelGames::GameState;

namespace {

// What the screen shows of each of its widgets.
std::vector<bool> Everything() {
    // The order carries no meaning, but it must stay the same between two calls, since the results
    // are compared as whole vectors. A widget not listed here is not covered by the comparison.
    auto& s = Screen();
    return {Shown(s.gameplayUI), Shown(s.stateUI),      Shown(s.coinUI),         Shown(s.bossFightUI),
            Shown(s.reviveUI),   Shown(s.gameOverUI),   Shown(s.gameNameTxt),    Shown(s.highestStateTxt),
            Shown(s.shareImage), Shown(s.freeCoinsBtn), Shown(s.dailyRewardBtn), Shown(s.playBtn),
            Shown(s.restartBtn), Shown(s.shareBtn),     Shown(s.gameplayPanel)};
}

}  // namespace

TEST(GameScreen, TheFirstStartShowsTheHomeScreenWithPlayOnly) {
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    auto& s = Screen();
    EXPECT_TRUE(Shown(s.gameOverUI));
    EXPECT_TRUE(Shown(s.playBtn));
    EXPECT_TRUE(Shown(s.gameNameTxt));
    for (const engine::SceneObject* hidden :
         {&s.shareImage->Owner(), &s.highestStateTxt->Owner(), s.freeCoinsBtn.Get(),
          &s.dailyRewardBtn->Owner(), s.restartBtn.Get(), s.shareBtn.Get(), s.gameplayUI.Get(),
          s.reviveUI.Get()}) {
        // A widget that was never bound stops the test here, before its name is read through the
        // pointer.
        ASSERT_NE(hidden, nullptr);
        EXPECT_FALSE(Shown(hidden)) << hidden->Name();
    }
    EXPECT_EQ(h.Field("panel", "name"), (std::vector<std::string>{"\"home\""}));
    // Press() succeeds only for a button the player could reach, so the loop below checks that the
    // hidden buttons cannot be pressed either. No frame runs between these presses.
    EXPECT_TRUE(h.Press("PlayBtn"));
    for (const char* unseen : {"RestartBtn", "NativeShareBtn", "FreeCoinsBtn", "DailyRewardBtn", "SkipBtn"})
        EXPECT_FALSE(h.Press(unseen)) << unseen;
}

// The event is raised by hand and no frame follows, so the comparison covers exactly what the
// listeners do in answer to Prepare.
TEST(GameScreen, PreparingARunChangesNoWidget) {
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    const auto before = Everything();
    VarnelGames::GameManager::GameStateChanged.Raise(GameState::Prepare);
    EXPECT_EQ(Everything(), before);
}

TEST(GameScreen, PlayShowsTheHeadsUpDisplayAndASceneLoadedAfterALossGoesStraightIntoIt) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    auto& s = Screen();
    EXPECT_FALSE(Shown(s.gameOverUI));
    EXPECT_TRUE(Shown(s.gameplayUI));
    EXPECT_TRUE(Shown(s.stateUI));
    EXPECT_TRUE(Shown(s.coinUI));
    EXPECT_FALSE(Shown(s.bossFightUI));
    EXPECT_EQ(s.stateTxt->text, "State: 1");

    LoseAndShowGameOver(h);
    EXPECT_TRUE(h.Press("RestartBtn"));
    h.Frames(1);
    // The first line is the scene loaded at the start; the reload will add the second.
    EXPECT_EQ(h.Lines("scene").size(), 1u);  // the click sounds first
    ASSERT_TRUE(RunUntil(
        h, [&h] { return h.Lines("scene").size() == 2u; }, 30));
    h.Frames(1);
    // Loaded again after a lost run: the heads-up display from the first frame, no home screen.
    EXPECT_TRUE(Shown(Screen().gameplayUI));
    // Screen() is called anew because `s` was taken from the scene before the reload.
    EXPECT_FALSE(Shown(Screen().gameOverUI));
    EXPECT_FALSE(Shown(Screen().reviveUI));
    // The single showing is the one from the first start; the reload must not add another.
    EXPECT_EQ(PanelFrames(h, "home", true).size(), 1u);
    // Nobody presses Play this time: after a lost run the new scene has to reach Playing by
    // itself.
    ASSERT_TRUE(RunUntil(
        h, [] { return RunCtl().GameState() == GameState::Playing; }, 10));
}

TEST(GameScreen, RestartReloadsTheSceneAfterItsBoundDelay) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    LoseAndShowGameOver(h);
    // Read between frames, FrameCount() gives the number of the next frame to run, which is the
    // one that the delay is counted from.
    const int pressed = static_cast<int>(h.Engine().FrameCount());
    ASSERT_TRUE(h.Press("RestartBtn"));
    ASSERT_TRUE(RunUntil(
        h, [&h] { return h.Lines("scene").size() == 2u; }, 60));
    // Pressed in frame `pressed`; 0.2 s (12 frames) later the load is made at that frame's end,
    // so the new scene starts with the frame after.
    EXPECT_EQ(FrameOf(h.Lines("scene").back()) - pressed, 13);
}

// The boss stage is forced by a setting, and the harness's default stages are used because they
// hold the boss records.
TEST(GameScreen, ABossStageShowsTheBossNameInCapitalsInsteadOfTheStageAndCoins) {
    GameHarness h;
    StartPlaying(h, {"GameManager.testingBossState=3"});
    auto& s = Screen();
    ASSERT_TRUE(RunCtl().IsBossState());
    EXPECT_FALSE(Shown(s.stateUI));
    EXPECT_FALSE(Shown(s.coinUI));
    EXPECT_TRUE(Shown(s.bossFightUI));
    EXPECT_EQ(s.bossNameTxt->text, "BOSS THREE");  // "Boss Three" in the records
    // Setting a mixed or lower-case name directly shows that the capitals are made when the name
    // is set, so records may be written in any case.
    s.SetBossName("cheese wheel");
    EXPECT_EQ(s.bossNameTxt->text, "CHEESE WHEEL");
}

// Knives are used up from the first icon on: with n icons and a count of c, the first n - c take
// the off colour. For 5 icons and a count of 3, icons 0 and 1 are off and icons 2 to 4 are on.
TEST(GameScreen, KnifeIconsShowTheKnivesLeftFromTheLastIconOn) {
    GameHarness h;  // five knives a stage
    StartPlaying(h);
    auto& s = Screen();
    const auto& icons = s.knifeCountUI->GetTransform().Children();
    ASSERT_EQ(icons.size(), 5u);
    const engine::Color off = RunCtl().knifeDisableColor;
    const engine::Color on = RunCtl().knifeEnableColor;
    // If both colours were the same, every comparison below would pass whatever the icons did.
    ASSERT_NE(off, on);
    auto colours = [&icons] {
        std::vector<engine::Color> c;
        for (auto* icon : icons) c.push_back(icon->Owner().GetComponent<engine::UIImage>()->color);
        return c;
    };
    EXPECT_EQ(colours(), (std::vector<engine::Color>(5, on)));
    struct Row {
        int count;
        std::vector<engine::Color> expected;
    };
    for (const Row& row :
         {Row{5, {on, on, on, on, on}}, Row{3, {off, off, on, on, on}}, Row{0, {off, off, off, off, off}}}) {
        s.UpdateKnifesImg(row.count, off, on);
        EXPECT_EQ(colours(), row.expected) << row.count;
    }
    // Copies of the icon template, turned 20 degrees, one under another in the column.
    h.Frames(1);
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_NEAR(icons[i]->EulerAngles().z, 20.0f, 1e-3f) << i;
        if (i > 0) {
            // A smaller y is lower on the screen, so the child order runs from top to bottom.
            EXPECT_LT(icons[i]->Owner().GetComponent<engine::UIRect>()->Rect().y,
                      icons[i - 1]->Owner().GetComponent<engine::UIRect>()->Rect().y)
                << i;
        }
    }
    // A throw dims the first icon.
    s.UpdateKnifesImg(5, off, on);
    ASSERT_TRUE(h.WaitUntilThrowable());
    h.Tap();
    h.Frames(1);
    // Four of five knives are left, so 5 - 4 = 1 icon is dimmed.
    EXPECT_EQ(colours(), (std::vector<engine::Color>{off, on, on, on, on}));
}

// Each knife icon is drawn in the shape of its picture, as large as its cell allows: on a
// 1080-pixel-wide screen, wide enough to read as a knife at a glance.
TEST(GameScreen, KnifeIconsAreDrawnAtLeastFortyPixelsWideOnA1080PixelScreen) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, HarnessScreen{1080, 1920, false});
    StartPlaying(h);
    const auto& icons = Screen().knifeCountUI->GetTransform().Children();
    ASSERT_FALSE(icons.empty());
    for (auto* icon : icons) {
        auto* image = icon->Owner().GetComponent<engine::UIImage>();
        const engine::UIBox cell = icon->Owner().GetComponent<engine::UIRect>()->PixelRect();
        const engine::Vector2 shape = image->sprite.Size();
        // The size worked out below is the drawn size only while the image keeps its aspect;
        // otherwise it would be stretched to fill the cell.
        ASSERT_TRUE(image->preserveAspect);
        // The tighter side decides the scale. A picture of 50 by 200 in a cell of 60 by 120 gives
        // min(1.2, 0.6) = 0.6 and is drawn 30 pixels wide, which would be too narrow here.
        const float fit = std::min(cell.width / shape.x, cell.height / shape.y);
        EXPECT_GE(shape.x * fit, 40.0f);
    }
}
