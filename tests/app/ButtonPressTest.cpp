#include "app/ButtonPress.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include "support/GameHarness.h"

// The buttons are looked up in a list kept between frames: a button made since the last look is
// found, and one destroyed since is not.
TEST(ButtonPress, FindsTheButtonsThereAreNowNotTheOnesThereWere) {
    GameHarness h;
    h.Start();
    h.Frames(1);
    engine::Engine& e = h.Engine();
    engine::UIButton* play = whirlwood::PressableButton(e, "PlayBtn");
    ASSERT_NE(play, nullptr);
    engine::SceneObject& original = play->Owner();
    engine::SceneObject& copy = e.Instantiate(original);
    copy.GetTransform().SetParent(original.GetTransform().Parent(), false);
    e.DestroyNow(original);
    h.Frames(1);
    engine::UIButton* now = whirlwood::PressableButton(e, "PlayBtn");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(&now->Owner(), &copy);
    e.DestroyNow(copy);
    h.Frames(1);
    EXPECT_EQ(whirlwood::PressableButton(e, "PlayBtn"), nullptr);
}
