/*
 * Checks where widget rects end up, in canvas units, output pixels and fractions of the view, as
 * anchors, pivots, parents, scale, output shape and safe area vary. Each case builds a small tree
 * in its own engine, sets fields on the rects, and compares the boxes they report through one
 * shared helper. No frame is ever run, so a rect has to answer for the fields, parents and insets
 * as they stand at the moment it is asked. Expected boxes are written with y up, except for pixel
 * boxes, whose y counts down from the top of the output.
 */
#include "engine/ui/UIRect.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Renderer2D.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UITestTree.h"

using namespace engine;
using namespace uitest;

namespace {

// The four sides are checked separately and without stopping, so one failure shows all that moved.
// Callers widen the tolerance where scales that aren't whole leave rounding in the pixels.
void ExpectBox(const UIBox& got, const UIBox& want, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.width, want.width, tolerance) << what;
    EXPECT_NEAR(got.height, want.height, tolerance) << what;
}

}  // namespace

// Without a drawing target the canvas lies on a 720 x 1280 output: canvas units are pixels.
TEST(UIRect, AnchorsPivotAndSizePlaceTheRectInItsParent) {
    // The anchors are fractions of the parent. Along each axis the size is the anchors' span plus
    // `size`, and the pivot lies `position` away from its own fraction of that span.
    struct Case {
        const char* name;
        Vector2 anchorMin;
        Vector2 anchorMax;
        Vector2 pivot;
        Vector2 position;
        Vector2 size;
        UIBox rect;  // canvas units, y up
    };
    // For the bottom-right row the anchor is (720, 0), so the pivot lies at (660, 40), and half of
    // 100 x 50 back from it is (610, 15). The band's anchors span x 180..540, which gives 360 with
    // a size of 0, and 60 high about y 640 starts at 610. A negative size is a margin: 720 - 40
    // leaves 680.
    const std::vector<Case> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {260, 590, 200, 100}},
        {"moved from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {200, 100},
         {270, 570, 200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1200, 100, 50}},
        {"bottom-right corner, pivot centred",
         {1, 0},
         {1, 0},
         {0.5f, 0.5f},
         {-60, 40},
         {100, 50},
         {610, 15, 100, 50}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 680, 1240}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 120}, {0, 1150, 720, 120}},
        {"a band of the parent",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 60},
         {180, 610, 360, 60}},
    };
    for (const Case& c : cases) {
        Engine e;
        Canvas& canvas = MakeCanvas(e);
        // Placed puts both anchors and the pivot at one point, so the row's values are written
        // over them field by field to allow spans and a pivot apart from the anchor.
        UIRect& r = Placed(canvas.Owner(), "w", {0.5f, 0.5f}, {}, {});
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.position;
        r.sizeDelta = c.size;
        ExpectBox(r.Rect(), c.rect, c.name);
        // Output pixels count from the top.
        ExpectBox(r.PixelRect(), {c.rect.x, 1280 - c.rect.YMax(), c.rect.width, c.rect.height}, c.name);
        EXPECT_EQ(r.GetCanvas(), &canvas) << c.name;
        EXPECT_TRUE(r.Visible()) << c.name;
    }
}

TEST(UIRect, ARectLiesInItsNearestAncestorsRectAndWithoutOneInItsParents) {
    Engine e;
    Canvas& canvas = MakeCanvas(e);
    UIRect& panel = Placed(canvas.Owner(), "panel", {0, 0}, {100, 200}, {400, 300});
    SceneObject& plain = e.CreateObject("no rect");
    // The object between has no UIRect, so the child must look past it to the panel. The panel's
    // top-right corner is (500, 500); 10 in from it and 50 x 40 back gives (440, 450).
    plain.GetTransform().SetParent(&panel.GetTransform(), false);
    UIRect& child = Placed(plain, "child", {1, 1}, {-10, -10}, {50, 40});
    ExpectBox(panel.Rect(), {100, 200, 400, 300}, "panel");
    ExpectBox(child.Rect(), {440, 450, 50, 40}, "the top-right corner of the panel, through a plain object");

    SceneObject& loose = e.CreateObject("in no canvas");
    UIRect& outside = loose.AddComponent<UIRect>();
    EXPECT_EQ(outside.GetCanvas(), nullptr);
    EXPECT_TRUE(outside.Rect().Empty());
    EXPECT_FALSE(outside.Visible());
}

TEST(UIRect, LocalScaleScalesAboutThePivotAndCarriesToTheChildren) {
    Engine e;
    Canvas& canvas = MakeCanvas(e);
    UIRect& panel = Placed(canvas.Owner(), "panel", {0.5f, 0.5f}, {}, {400, 200});
    // The pivot and position change together so that the layout box stays where it was: the centre
    // (360, 640) less (200, 100) is (160, 540).
    panel.pivot = {0, 0};  // the bottom-left corner stays put
    panel.anchoredPosition = {-200, -100};
    // Unscaled, the child lies at (460, 640), which is (300, 100) from the panel's pivot. Halved,
    // that distance puts it at (310, 590) with half its size.
    UIRect& child = Placed(panel.Owner(), "child", {1, 1}, {}, {100, 100});
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectBox(panel.Rect(), {160, 540, 400, 200}, "the layout is unscaled");
    ExpectBox(panel.PlacedRect(), {160, 540, 200, 100}, "scaled about its pivot");
    ExpectBox(child.PlacedRect(), {310, 590, 50, 50}, "the child goes with it");
    panel.GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(child.Visible()) << "scaled to nothing";
}

TEST(UIRect, ChildrenOfAnInactiveObjectAreHidden) {
    Engine e;
    Canvas& canvas = MakeCanvas(e);
    UIRect& panel = Placed(canvas.Owner(), "panel", {0.5f, 0.5f}, {}, {400, 200});
    UIRect& child = Placed(panel.Owner(), "child", {0.5f, 0.5f}, {}, {100, 100});
    panel.Owner().SetActive(false);
    EXPECT_FALSE(child.Visible());
    EXPECT_FALSE(child.Rect().Empty()) << "it still has its place";
    // The panel comes back on first, so that the disabled canvas is the only thing left that can
    // hide the child.
    panel.Owner().SetActive(true);
    canvas.SetEnabled(false);
    EXPECT_FALSE(child.Visible()) << "a disabled canvas shows nothing";
}

// Stretched anchors fill the safe view: the whole of an upright output, whatever its shape (the
// playfield's 9:16 view lies in its middle), the view alone of a landscape one, between its bars;
// a fixed size keeps its shape.
TEST(UIRect, StretchedAnchorsFillTheViewAndFixedSizesKeepTheirShape) {
    // `fill` is what the canvas covers and `view` the 9:16 view, both in output pixels from the
    // top left. `scale` is pixels to a canvas unit, and `size` is the canvas in its own units, so
    // `fill` is about `size` times `scale`.
    struct Case {
        int width;
        int height;
        PixelRect fill;
        PixelRect view;
        float scale;
        Vector2 size;
    };
    // The view is the largest 9:16 box that fits, and sets the scale: 360 x 800 holds 360 x 640,
    // so 360 / 720 = 0.5 and the canvas is 800 / 0.5 = 1600 units high. In 1280 x 720 the view is
    // 405 wide, and its left edge, 437.5, is cut to 437.
    const std::vector<Case> cases = {
        {720, 1280, {0, 0, 720, 1280}, {0, 0, 720, 1280}, 1.0f, {720, 1280}},
        {1080, 1920, {0, 0, 1080, 1920}, {0, 0, 1080, 1920}, 1.5f, {720, 1280}},
        {1000, 1280, {0, 0, 1000, 1280}, {140, 0, 720, 1280}, 1.0f, {1000, 1280}},  // wider, upright
        {720, 1600, {0, 0, 720, 1600}, {0, 160, 720, 1280}, 1.0f, {720, 1600}},     // taller
        {360, 800, {0, 0, 360, 800}, {0, 80, 360, 640}, 0.5f, {720, 1600}},
        {1280, 720, {437, 0, 405, 720}, {437, 0, 405, 720}, 0.5625f, {720, 1280}},  // landscape: bars
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.width) + " x " + std::to_string(c.height);
        Engine e;
        // The renderer comes before the canvas so that the canvas is measured against this output
        // and not the default 720 x 1280. MakeCanvas installs the widget layer a second time,
        // which has to leave the tree working.
        UIEventSystem::Install(e);
        Renderer2D::Install(e, RenderTarget::Headless(c.width, c.height));
        Canvas& canvas = MakeCanvas(e);
        UIRect& full = Placed(canvas.Owner(), "full", {0.5f, 0.5f}, {}, {});
        full.Stretch();
        UIRect& square = Placed(canvas.Owner(), "square", {0, 1}, {0, 0}, {100, 100});
        EXPECT_NEAR(canvas.Scale(), c.scale, 1e-4f) << what;
        EXPECT_NEAR(canvas.Size().x, c.size.x, 1e-2f) << what;
        EXPECT_NEAR(canvas.Size().y, c.size.y, 1e-2f) << what;
        const float fx = static_cast<float>(c.fill.x), fy = static_cast<float>(c.fill.y);
        const float fw = static_cast<float>(c.fill.w), fh = static_cast<float>(c.fill.h);
        ExpectBox(full.PixelRect(), {fx, fy, fw, fh}, what, 0.01f);
        ExpectBox(square.PixelRect(), {fx, fy, 100 * c.scale, 100 * c.scale}, what, 0.01f);
        const float vx = static_cast<float>(c.view.x), vy = static_cast<float>(c.view.y);
        const float vw = static_cast<float>(c.view.w), vh = static_cast<float>(c.view.h);
        // A view rect is in fractions of the view, y up from its bottom, and passes 0..1 where the
        // canvas outgrows it. For 720 x 1600 the y is (160 + 1280 - 0 - 1600) / 1280 = -0.125 and
        // the height 1.25.
        ExpectBox(full.ViewRect(), {(fx - vx) / vw, (vy + vh - fy - fh) / vh, fw / vw, fh / vh}, what, 1e-4f);
    }
}

// A notch above and a home bar below: the canvas keeps to what is left, so anchored widgets
// move in, stretched ones shrink, and the reference layout still fits (the canvas grows wider).
TEST(UIRect, SafeAreaInsetsMoveAnchoredWidgetsIn) {
    {
        Engine e;
        UIEventSystem::Install(e);
        Renderer2D::Install(e, RenderTarget::Headless(720, 1280));
        Canvas& canvas = MakeCanvas(e);
        UIRect& top = Placed(canvas.Owner(), "top", {0, 1}, {20, -20}, {100, 50});
        UIRect& bottom = Placed(canvas.Owner(), "bottom", {0.5f, 0}, {0, 20}, {100, 50});
        UIRect& full = Placed(canvas.Owner(), "full", {0.5f, 0.5f}, {}, {});
        full.Stretch();
        ExpectBox(top.PixelRect(), {20, 20, 100, 50}, "no insets");

        // The insets are output pixels and arrive after the widgets were placed and `top` was
        // read, so a rect remembered from before would fail below.
        UIEventSystem::Of(e).SetSafeArea({.top = 100, .bottom = 60});
        // The 1280 reference units must fit into 1280 - 100 - 60 = 1120 pixels, a scale of 0.875;
        // the full 720 pixels of width then hold about 822.9 units.
        const float scale = 1120.0f / 1280.0f;
        EXPECT_NEAR(canvas.Scale(), scale, 1e-5f);
        EXPECT_NEAR(canvas.Size().x, 720.0f / scale, 1e-2f);
        ExpectBox(full.PixelRect(), {0, 100, 720, 1120}, "stretched between the insets", 0.01f);
        ExpectBox(top.PixelRect(), {20 * scale, 100 + 20 * scale, 100 * scale, 50 * scale}, "below the notch",
                  0.01f);
        // The widget's top edge is 20 + 50 = 70 units above the canvas's bottom, which lies at
        // pixel 1220, so its box starts at 1220 - 61.25 = 1158.75.
        ExpectBox(bottom.PixelRect(), {360 - 50 * scale, 1280 - 60 - 70 * scale, 100 * scale, 50 * scale},
                  "above the home bar", 0.01f);
    }

    // On a taller screen the canvas reaches above the view, to just below the notch.
    Engine tall;
    UIEventSystem::Install(tall);
    Renderer2D::Install(tall, RenderTarget::Headless(720, 1600));
    Canvas& tallCanvas = MakeCanvas(tall);
    UIRect& tallTop = Placed(tallCanvas.Owner(), "top", {0, 1}, {20, -20}, {100, 50});
    // The 1500 pixels left still hold 1280 units at full size, so the scale stays 1 and the widget
    // only moves: 100 + 20 = 120 from the top, still 100 x 50.
    UIEventSystem::Of(tall).SetSafeArea({.top = 100});
    ExpectBox(tallTop.PixelRect(), {20, 120, 100, 50}, "just below the notch");
}
