#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/HeadlessCanvas.h"
#include "engine/ui/UITestTree.h"

#include "render/RectRenderer.h"

using namespace engine;
using namespace uitest;

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Rgba kRedPixel{255, 0, 0, 255};
constexpr Rgba kGreenPixel{0, 255, 0, 255};
constexpr Rgba kBluePixel{0, 0, 255, 255};
}  // namespace

// Parents under children, earlier siblings under later ones: the tree as it stands decides, not
// when the objects were made, so a copy made later and put under an older panel draws in it.
TEST(UIDrawOrder, WidgetsDrawInTreeOrderWhateverTheirAge) {
    HeadlessCanvas screen(720, 1280);
    Engine& e = screen.engine;
    // Made first, before the canvas and its panels.
    SceneObject& early = e.CreateObject("early");
    early.AddComponent<UIRect>().Place({0.5f, 0.5f}, {}, {200, 200});
    early.AddComponent<UIImage>().color = kRed;

    Canvas& canvas = MakeCanvas(e);
    UIImage& back = Box(canvas.Owner(), "back", {}, {400, 400}, kGreen);
    Box(canvas.Owner(), "front", {150, 0}, {400, 400}, kBlue);
    screen.Draw();
    EXPECT_EQ(screen.At(200, 640), kGreenPixel) << "only the back panel there";
    EXPECT_EQ(screen.At(400, 640), kBluePixel) << "the later sibling on top";
    EXPECT_EQ(screen.At(280, 640), kGreenPixel) << "in no canvas yet, the early one draws nothing";

    // The oldest object goes into the back panel: over it, under the later sibling.
    early.GetTransform().SetParent(&back.GetTransform(), false);
    screen.Draw();
    EXPECT_EQ(screen.At(280, 640), kRedPixel) << "a child over its parent";
    EXPECT_EQ(screen.At(420, 640), kBluePixel) << "and under its parent's later sibling";
}

TEST(UIDrawOrder, ACanvasDrawsAboveTheWorldAndCanvasesByTheirLayer) {
    HeadlessCanvas screen(720, 1280);
    Engine& e = screen.engine;
    SceneObject& world = e.CreateObject("world");
    world.AddComponent<RectRenderer>(Vector2{20, 20}, kRed, 1000);  // the whole view, ordered high

    Canvas& upper = MakeCanvas(e, "upper");
    upper.sortingLayer = 200;
    Box(upper.Owner(), "upper box", {-100, 0}, {300, 300}, kBlue);
    Canvas& lower = MakeCanvas(e, "lower");  // made later, yet below: a lower layer
    Box(lower.Owner(), "lower box", {100, 0}, {300, 300}, kGreen);
    screen.Draw();
    EXPECT_EQ(screen.At(20, 20), kRedPixel);
    EXPECT_EQ(screen.At(500, 640), kGreenPixel) << "a canvas over the world";
    EXPECT_EQ(screen.At(360, 640), kBluePixel) << "the higher layer on top";
}
