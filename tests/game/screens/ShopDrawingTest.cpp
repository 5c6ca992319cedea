/*
 * Draws the shop and reads the pixels back, to check that the large knife appears in its own
 * colours when owned and as a black shape when not. One column through its middle is sampled,
 * before and after a locked knife is viewed.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Renderer2D.h"
#include "engine/ui/UIRect.h"

#include "game/screens/ShopFixture.h"

namespace {

struct Column {
    int black = 0;  // pixels of the knife's black silhouette
    int light = 0;  // pixels as light as polished steel
};

// The pixels down the middle of the large knife, as drawn now.
Column MiddleOfTheLargeKnife(GameHarness& h) {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels = h.Renderer()->ReadPixels(width, height);
    const engine::UIBox box = shop::LargeKnife().Owner().GetComponent<engine::UIRect>()->PixelRect();
    Column c;
    const int x = static_cast<int>(box.Centre().x);
    // Stops at the image's height as well as the box's end, so a box reaching past the last row
    // reads no pixels beyond the buffer.
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.YMax()) && y < height; ++y) {
        // Pixels lie row by row, four bytes each: with a width of 360, x = 180 and y = 100 start
        // at byte (100 * 360 + 180) * 4 = 144720.
        const uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        // The brightest of the three colour channels decides, so a strongly coloured pixel is not
        // taken for black. Values from 8 to 150 count as neither.
        const int high = std::max({p[0], p[1], p[2]});
        c.black += high < 8 ? 1 : 0;
        c.light += high > 150 ? 1 : 0;
    }
    return c;
}

}  // namespace

TEST(ShopDrawing, TheLargeKnifeDrawsOverItsFrameInItsColoursWhenOwnedAndBlackWhenNot) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, {360, 640, false}, shop::kKnives);
    shop::StartAndOpen(h, 0);
    const Column owned = MiddleOfTheLargeKnife(h);
    EXPECT_GT(owned.light, 50) << "the free knife in its own colours";
    EXPECT_LT(owned.black, 5);
    shop::TapEntry(h, 3);
    const Column locked = MiddleOfTheLargeKnife(h);
    EXPECT_GT(locked.black, 100) << "a knife not owned is a black shape over the frame";
    EXPECT_EQ(locked.light, 0);
}
