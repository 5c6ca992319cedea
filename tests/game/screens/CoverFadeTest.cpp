#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/run/GameManager.h"
#include "game/scenes/GameSetup.h"

#include "tests/game/screens/ScreenFixture.h"

using engine::Color;

// A scene loaded for the next stage comes up under an opaque black cover; its play, which starts
// by itself, fades it out over a second, to the same black with no alpha, and then hides it.
TEST(CoverFade, PlayFadesTheOpaqueCoverOutOverASecondThenHidesIt) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    RunCtl().FinishState();
    RunCtl().LoadScene(VarnelGames::kGameplayScene, 0.0f);
    // The load is made at the end of the next frame; the new scene's first frame starts play.
    h.Frames(1);
    ASSERT_EQ(h.Lines("scene").size(), 2u);
    auto& cover = *Screen().gameplayPanel;
    EXPECT_EQ(cover.color, Color::Black());
    h.Frames(1);  // the first step, in the frame play begins
    EXPECT_TRUE(Shown(&cover));
    EXPECT_NEAR(cover.color.a, 1.0f - 1.0f / 60.0f, 1e-5f);
    float last = cover.color.a;
    for (int frame = 1; frame < 59; ++frame) {
        h.Frames(1);
        EXPECT_LT(cover.color.a, last) << frame;
        last = cover.color.a;
    }
    h.Frames(1);  // one second of fading: the end colour, exactly
    EXPECT_EQ(cover.color, (Color{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Shown(&cover));
    h.Frames(1);
    EXPECT_FALSE(Shown(&cover));
}

// On the first start nothing has faded out: the home screen stands over the stage with the cover
// clear, and Play's fade (clear to clear) hides it after a second as every fade-out does.
TEST(CoverFade, TheFirstStartsHomeScreenStandsOverTheStageWithTheCoverClear) {
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    auto& cover = *Screen().gameplayPanel;
    EXPECT_EQ(cover.color, (Color{0.0f, 0.0f, 0.0f, 0.0f}));
    h.PressPlay();
    h.Frames(60);
    EXPECT_TRUE(Shown(&cover));
    h.Frames(1);
    EXPECT_FALSE(Shown(&cover));
}

// A finished stage fades the cover in from where it is (clear) to opaque, 1.5 s after the
// finish, over a second; the cover stays, and the scene reload is asked for at once.
TEST(CoverFade, AFinishedStageFadesTheCoverInAndReloadsTheSceneWithNoDelay) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    h.Frames(70);
    auto& cover = *Screen().gameplayPanel;
    ASSERT_FALSE(Shown(&cover));
    RunCtl().FinishState();
    h.Frames(90);
    EXPECT_FALSE(Shown(&cover));
    h.Frames(1);  // 1.5 s after the finish
    EXPECT_TRUE(Shown(&cover));
    EXPECT_NEAR(cover.color.a, 1.0f / 60.0f, 1e-5f);
    h.Frames(59);
    EXPECT_EQ(cover.color, Color::Black());
    EXPECT_EQ(h.Lines("scene").size(), 1u);
    h.Frames(1);  // the fade is over: the reload is asked for now, with no wait ...
    EXPECT_TRUE(Shown(&cover));
    EXPECT_EQ(h.Lines("scene").size(), 1u);
    h.Frames(1);  // ... and made at the end of the next frame, as every load with no delay is
    EXPECT_EQ(h.Lines("scene").size(), 2u);
    // The new scene comes up under an opaque cover, which its first play fades out again.
    EXPECT_EQ(Screen().gameplayPanel->color, Color::Black());
}
