/*
 * Plays keyframed states on a UI panel and reads the results back from its rect, image and
 * transform. SlidingPanel builds the panel with two states, Play selects one and applies its first
 * keyframe, and Frames then advances the engine at 60 frames a second so that the animator can
 * interpolate.
 */
#include "engine/ui/UIAnimator.h"

#include <gtest/gtest.h>

#include "engine/ui/UITestTree.h"

using namespace engine;
using namespace uitest;

namespace {

// A panel that slides in from the left in half a second and out again, fading.
UIAnimator& SlidingPanel(Engine& e, UIRect*& rect, UIImage*& image) {
    Canvas& canvas = MakeCanvas(e);
    image = &Box(canvas.Owner(), "settings", {}, {400, 400});
    rect = image->GetComponent<UIRect>();
    UIAnimator& a = image->Owner().AddComponent<UIAnimator>();
    // The keyframes are listed last first, yet playback starts from the one at time 0, so list
    // order does not matter.
    a.AddState({.name = "SlideIn",
                .keys = {{.time = 0.5f, .anchoredPosition = {0, 0}, .alpha = 1.0f},
                         {.time = 0.0f, .anchoredPosition = {-720, 0}, .alpha = 0.0f}},
                .animateAlpha = true});
    // Without animateAlpha, this state must not touch the image's alpha, even though its keyframes
    // carry no value for it.
    a.AddState({.name = "SlideOut",
                .keys = {{.time = 0.0f, .anchoredPosition = {0, 0}, .scale = {1, 1}},
                         {.time = 0.5f,
                          .anchoredPosition = {720, 100},
                          .scale = {0.5f, 0.5f},
                          .easing = UIEasing::SmoothStep}},
                .animateScale = true});
    return a;
}

}  // namespace

TEST(UIAnimator, PlaysANamedStateFromItsStartAndHoldsItsLastKeyframe) {
    Engine e;
    UIRect* rect = nullptr;
    UIImage* image = nullptr;
    UIAnimator& a = SlidingPanel(e, rect, image);
    Frames(e);
    // Adding states starts none of them, even after a frame has run.
    EXPECT_EQ(a.CurrentState(), "");

    ASSERT_TRUE(a.Play("SlideIn"));
    EXPECT_EQ(a.CurrentState(), "SlideIn");
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -720.0f) << "the first keyframe at once";
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    Frames(e, 15);  // a quarter of a second
    // Halfway through the half second, x is -720 + 0.5 * 720 = -360.
    EXPECT_NEAR(rect->anchoredPosition.x, -360.0f, 1e-3f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    EXPECT_FALSE(a.Finished());
    Frames(e, 15);
    EXPECT_NEAR(rect->anchoredPosition.x, 0.0f, 1e-3f);
    EXPECT_TRUE(a.Finished());
    Frames(e, 30);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 0.0f) << "the last keyframe holds";

    EXPECT_FALSE(a.Play("Wobble"));
    EXPECT_EQ(a.CurrentState(), "SlideIn") << "an unknown name changes nothing";
}

TEST(UIAnimator, SmoothStepEasesInAndOutAndScaleFollows) {
    Engine e;
    UIRect* rect = nullptr;
    UIImage* image = nullptr;
    UIAnimator& a = SlidingPanel(e, rect, image);
    ASSERT_TRUE(a.Play("SlideOut"));
    Frames(e, 8);
    // Eight frames make u about 0.267 and eased about 0.175, so x is near 126, y near 17.5 and the
    // scale near 0.912.
    float u = (8.0f / 60.0f) / 0.5f;
    float eased = u * u * (3 - 2 * u);
    EXPECT_NEAR(rect->anchoredPosition.x, 720.0f * eased, 1e-2f);
    EXPECT_NEAR(rect->anchoredPosition.y, 100.0f * eased, 1e-2f);
    EXPECT_NEAR(a.GetTransform().LocalScale().x, 1.0f - 0.5f * eased, 1e-4f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f) << "this state leaves the alpha alone";
    // 38 frames in all pass the 30 that the state lasts, so the end scale is held.
    Frames(e, 30);
    EXPECT_FLOAT_EQ(a.GetTransform().LocalScale().y, 0.5f);
    // Played again, it starts over.
    ASSERT_TRUE(a.Play("SlideOut"));
    // No frame has run since Play, so Play itself must have put back the first keyframe and reset
    // the time.
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(a.StateTime(), 0.0f);
}
