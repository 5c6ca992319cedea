/*
 * Checks which pixels an image covers when it is partly filled, tinted or fitted to its picture's
 * shape. Each test draws on a headless screen and reads pixels back, either at one probe point in
 * each quarter of the image or by counting all that differ from the background. Probes tell which
 * side is filled, and counts catch stray or missing areas between them.
 */
#include "engine/ui/UIImage.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/HeadlessCanvas.h"
#include "engine/ui/UITestTree.h"

using namespace engine;
using namespace uitest;

namespace {

// What a full red tint gives, both on a plain image and on a white picture.
constexpr Rgba kRedPixel{255, 0, 0, 255};

// A 400 x 400 image in the middle of a 720 x 1280 screen, and a pixel well inside each quarter
// of it, clockwise from the top right.
struct QuarterProbe {
    const char* name;
    int x;
    int y;
};
// The image spans x 160 to 560 and y 440 to 840, with y going down. Each probe is 100 pixels
// across and 100 up or down from the centre, on a diagonal, so it keeps well clear of sweep edges
// that fall on quarter turns. The covered lists below depend on this order.
const QuarterProbe kQuarters[] = {
    {"top right", 460, 540}, {"bottom right", 460, 740}, {"bottom left", 260, 740}, {"top left", 260, 540}};

}  // namespace

TEST(UIImage, ARadialFillSweepsItsShareFromItsOrigin) {
    struct Case {
        const char* name;
        float amount;
        FillOrigin origin;
        bool clockwise;
        std::vector<bool> covered;  // per quarter, as in kQuarters
    };
    // With a clockwise sweep a quarter from the top covers the top right, from the right the
    // bottom right, and from the bottom the bottom left. Counterclockwise from the top it covers
    // the top left.
    const std::vector<Case> cases = {
        {"nothing", 0.0f, FillOrigin::Top, true, {false, false, false, false}},
        {"a quarter from the top", 0.25f, FillOrigin::Top, true, {true, false, false, false}},
        {"half from the top", 0.5f, FillOrigin::Top, true, {true, true, false, false}},
        {"three quarters", 0.75f, FillOrigin::Top, true, {true, true, true, false}},
        {"all", 1.0f, FillOrigin::Top, true, {true, true, true, true}},
        {"a quarter the other way", 0.25f, FillOrigin::Top, false, {false, false, false, true}},
        {"a quarter from the right", 0.25f, FillOrigin::Right, true, {false, true, false, false}},
        {"a quarter from the bottom", 0.25f, FillOrigin::Bottom, true, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        HeadlessCanvas screen(720, 1280);
        Canvas& canvas = MakeCanvas(screen.engine);
        UIImage& image = Box(canvas.Owner(), "countdown", {}, {400, 400}, {1, 0, 0, 1});
        image.fillMethod = FillMethod::Radial360;
        image.fillAmount = c.amount;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        screen.Draw();
        for (int q = 0; q < 4; ++q) {
            Rgba at = screen.At(kQuarters[q].x, kQuarters[q].y);
            // Compares both ways: a quarter that should be empty fails when it is red, just as a
            // covered one fails when it is not.
            EXPECT_EQ(at == kRedPixel, c.covered[static_cast<size_t>(q)])
                << c.name << ", " << kQuarters[q].name << ": " << at;
        }
        // Four probes could miss a thin sliver along the start of the sweep, so an empty fill is
        // checked over the whole screen.
        if (c.amount == 0.0f) {
            EXPECT_EQ(screen.CountNotBackground(), 0) << c.name;
        }
    }
}

TEST(UIImage, AQuarterSweepCoversAQuarterOfTheImage) {
    HeadlessCanvas screen(720, 1280);
    Canvas& canvas = MakeCanvas(screen.engine);
    UIImage& image = Box(canvas.Owner(), "countdown", {}, {400, 400}, {1, 0, 0, 1});
    image.fillMethod = FillMethod::Radial360;
    image.fillOrigin = FillOrigin::Top;
    image.fillAmount = 1.0f;
    screen.Draw();
    int whole = screen.CountNotBackground();
    // The tolerance of 1600 is one pixel all along the image's edge of 4 x 400.
    EXPECT_NEAR(whole, 400 * 400, 400 * 4);
    image.fillAmount = 0.25f;
    screen.Draw();
    // A quarter is 200 x 200 = 40000 pixels, and the tolerance of 800 is one pixel along its
    // outline of 4 x 200.
    EXPECT_NEAR(screen.CountNotBackground(), whole / 4, 400 * 2);
    // The edge of the sweep runs up the middle and across to the right.
    EXPECT_EQ(screen.At(362, 450), kRedPixel);
    // The centre is at (360, 640). These probes lie two or three pixels either side of the sweep's
    // two edges, close to the image's border, where an error in the angle shows most.
    EXPECT_NE(screen.At(357, 450), kRedPixel);
    EXPECT_EQ(screen.At(550, 637), kRedPixel);
    EXPECT_NE(screen.At(550, 643), kRedPixel);
}

// A picture fills through its raster and is tinted like a whole one.
TEST(UIImage, APictureFillsAcrossAndUpAndIsTinted) {
    struct Case {
        const char* name;
        FillMethod method;
        FillOrigin origin;
        std::vector<bool> covered;  // per quarter, as in kQuarters
    };
    // Half of the width from the left is x 160 to 360, which holds the probes at 260: bottom left
    // and top left, the last two of the list.
    const std::vector<Case> cases = {
        {"from the left", FillMethod::Horizontal, FillOrigin::Left, {false, false, true, true}},
        {"from the right", FillMethod::Horizontal, FillOrigin::Right, {true, true, false, false}},
        {"up from the bottom", FillMethod::Vertical, FillOrigin::Bottom, {false, true, true, false}},
        {"down from the top", FillMethod::Vertical, FillOrigin::Top, {true, false, false, true}},
        {"a radial half", FillMethod::Radial360, FillOrigin::Top, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        HeadlessCanvas screen(720, 1280);
        screen.WriteSquare("white", "#ffffff");
        Canvas& canvas = MakeCanvas(screen.engine);
        UIImage& image = Box(canvas.Owner(), "bar", {}, {400, 400}, {1, 0, 0, 1});
        // White times the red tint is plain red, so a picture drawn without its tint would fail
        // the colour check.
        image.sprite = Sprite("white", {1, 1});
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = 0.5f;
        screen.Draw();
        for (int q = 0; q < 4; ++q) {
            Rgba at = screen.At(kQuarters[q].x, kQuarters[q].y);
            // Compared with a tolerance, as the colour comes through the picture's raster.
            bool red = Near(at, kRedPixel);
            EXPECT_EQ(red, c.covered[static_cast<size_t>(q)])
                << c.name << ", " << kQuarters[q].name << ": " << at;
            // An unfilled quarter has to be untouched background; not being red is not enough,
            // since an untinted picture would pass that.
            if (!red) {
                EXPECT_EQ(at, HeadlessCanvas::kBackground) << c.name << ", " << kQuarters[q].name;
            }
        }
    }
}

TEST(UIImage, PreserveAspectFitsThePictureInItsRect) {
    HeadlessCanvas screen(720, 1280);
    screen.WriteSquare("white", "#ffffff");
    Canvas& canvas = MakeCanvas(screen.engine);
    UIImage& image = Box(canvas.Owner(), "wide", {}, {400, 200});
    image.sprite = Sprite("white", {1, 1});
    screen.Draw();
    // Without preserveAspect the square picture is stretched over the whole rect.
    EXPECT_EQ(screen.CountNotBackground(), 400 * 200);
    image.preserveAspect = true;
    screen.Draw();
    // The square is limited by the rect's height of 200, so it covers 200 x 200 and leaves 100
    // pixels free on either side.
    EXPECT_EQ(screen.CountNotBackground(), 200 * 200);
    EXPECT_NE(screen.At(360, 640), HeadlessCanvas::kBackground) << "centred";
    // Within the rect, which starts at x 160, but left of the fitted picture, which starts at 260.
    EXPECT_EQ(screen.At(200, 640), HeadlessCanvas::kBackground);
}
