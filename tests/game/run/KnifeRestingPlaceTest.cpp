#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/UIEventSystem.h"

#include "game/run/GameManager.h"
#include "game/scenes/Layout.h"

#include "support/GameHarness.h"
#include "support/StageToml.h"

using VarnelGames::GameManager;

// Where the knife waits, on screens whose safe area does or does not cut into the 9:16 view: on
// its bottom edge, or just above a gesture bar that lies over the view, but never more than a
// tenth of the view's height up, so that the throw still reaches the target as the stages ask.
TEST(KnifeRestingPlace, TheKnifeWaitsOnTheViewsBottomOrJustAboveAnInsetThatCutsIntoIt) {
    struct Row {
        const char* screen;
        int width;
        int height;
        int bottomInset;
        float lift;  // of the view's height, from its bottom
    };
    const Row rows[] = {
        {"a 9:16 phone without insets", 1080, 1920, 0, 0.0f},
        {"a 9:16 phone with a gesture bar", 1080, 1920, 96, 0.05f},
        {"a tall phone: the bars cover the gesture bar", 1080, 2340, 96, 0.0f},
        {"a gesture bar past what the knife gives way to", 1080, 1920, 600, GameManager::kMostKnifeLift},
    };
    for (const Row& row : rows) {
        GameHarness h(UniformStages(3, 90), {}, 1, HarnessScreen{row.width, row.height});
        engine::UIEventSystem::Of(h.Engine()).SetSafeArea({.top = 0, .bottom = row.bottomInset});
        h.Start();
        h.Frames(1);
        engine::Camera* camera = engine::Camera::Main(h.Engine());
        ASSERT_NE(camera, nullptr);
        const float bottom =
            GameManager::Instance()->KnifePosition().y - VarnelGames::Layout::kKnifeSize.y / 2.0f;
        const float expected = camera->ViewportToWorldPoint({0.5f, row.lift, 0.0f}).y;
        EXPECT_NEAR(bottom, expected, 1e-3f) << row.screen;
    }
}
