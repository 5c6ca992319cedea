#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/run/GameManager.h"

#include "tests/game/screens/ScreenFixture.h"

using engine::Color;

// The first start's cover is opaque black; Play fades it out over a second, to the same black
// with no alpha, and then hides it.
TEST(CoverFade, PlayFadesTheOpaqueCoverOutOverASecondThenHidesIt) {
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    auto& cover = *Screen().gameplayPanel;
    EXPECT_EQ(cover.color, Color::Black());
    h.PressPlay();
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
