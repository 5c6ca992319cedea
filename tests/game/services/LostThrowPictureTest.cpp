#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/ui/UIEventSystem.h"

#include "game/services/ShareManager.h"

#include "tests/game/services/ScreenshotFiles.h"

// The picture of a lost throw on a tall phone or a tablet is the one a 9:16 screen of the same
// width in pixels takes: the heads-up strip, which those screens draw above the view or out past
// its sides, is whole in it, and the picture keeps the view's 9:16 shape.

namespace {

struct Case {
    const char* name;
    HarnessScreen screen;
    engine::SafeAreaInsets insets;
    HarnessScreen upright;  // the 9:16 screen with the same view
};

engine::Image LostThrowPicture(HarnessScreen screen, engine::SafeAreaInsets insets) {
    GameHarness h(ThreeKnifeStages(), {}, 1, screen);
    engine::UIEventSystem::Of(h.Engine()).SetSafeArea(insets);
    // The banner is placed for the screen it is on, off the view of a tall phone: not compared.
    StartPlaying(h, {"AdManager.showBannerAd=false"});
    LoseAThrow(h);
    VarnelGames::ShareManager* share = VarnelGames::ShareManager::Instance();
    if (!share || !share->AwaitScreenshot()) return {};
    return share->KeptScreenshot();
}

}  // namespace

TEST(LostThrowPicture, OnATallPhoneOrATabletItIsTheOneA916ScreenTakes) {
    const Case cases[] = {
        {"tall phone with a notch", {540, 1170}, {.top = 45, .bottom = 30}, {540, 960}},
        {"tablet", {768, 1024}, {}, {576, 1024}},
    };
    for (const Case& c : cases) {
        const engine::Image picture = LostThrowPicture(c.screen, c.insets);
        const engine::Image upright = LostThrowPicture(c.upright, {});
        ASSERT_EQ(upright.Width(), c.upright.width) << c.name;
        ASSERT_EQ(picture.Width(), upright.Width()) << c.name;
        ASSERT_EQ(picture.Height(), upright.Height()) << c.name;
        const auto a = picture.Rgba();
        const auto b = upright.Rgba();
        size_t differing = 0;
        for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << c.name << ": " << differing << " bytes differ";
    }
}
