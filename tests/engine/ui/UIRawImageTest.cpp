/*
 * Draws a two-pixel image made in memory, stretched over a 200 x 100 rect, and reads the screen
 * back to check tint, edges and area, then empties the texture and expects a blank screen.
 */
#include "engine/ui/UIRawImage.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/render/HeadlessCanvas.h"
#include "engine/ui/UITestTree.h"

using namespace engine;
using namespace uitest;

TEST(UIRawImage, AnImageFromMemoryFillsItsRectTinted) {
    HeadlessCanvas screen(720, 1280);
    Canvas& canvas = MakeCanvas(screen.engine);
    // Two pixels: green on the left, white on the right.
    std::vector<uint8_t> rgba = {0, 255, 0, 255, 255, 255, 255, 255};
    UIRect& r = Placed(canvas.Owner(), "shot", {0.5f, 0.5f}, {}, {200, 100});
    UIRawImage& shot = r.Owner().AddComponent<UIRawImage>(Image::FromRgba(2, 1, rgba));
    shot.color = {1, 0.5f, 1, 1};
    screen.Draw();
    // The tint multiplies each channel: green 255 x 0.5 gives 128, and white becomes 255, 128,
    // 255. The rect spans x 260..460, y 590..690.
    EXPECT_TRUE(Near(screen.At(270, 640), {0, 128, 0, 255})) << screen.At(270, 640);
    EXPECT_TRUE(Near(screen.At(450, 640), {255, 128, 255, 255})) << screen.At(450, 640);
    EXPECT_EQ(screen.At(255, 640), HeadlessCanvas::kBackground);
    EXPECT_EQ(screen.At(360, 585), HeadlessCanvas::kBackground);
    EXPECT_EQ(screen.CountNotBackground(), 200 * 100);

    shot.texture = Image();
    screen.Draw();
    EXPECT_EQ(screen.CountNotBackground(), 0) << "no image, nothing drawn";
}
