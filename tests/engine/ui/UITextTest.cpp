/*
 * Checks the font size and width a text reports, then draws it at two pixels to the unit and finds
 * its ink on the screen. The measuring test needs neither a renderer nor a frame: the size and
 * width follow the fields as soon as they are set. The drawing test compares the ink with the
 * measured width and with the edges of the box, so both have to agree.
 */
#include "engine/ui/UIText.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/HeadlessCanvas.h"
#include "engine/ui/UITestTree.h"

using namespace engine;
using namespace uitest;

namespace {

// The box is centred on its parent. The text is white so that its ink differs from the background,
// which is how InkColumns finds it.
UIText& Label(SceneObject& parent, const std::string& text, Vector2 size, float fontSize) {
    UIRect& r = Placed(parent, "label", {0.5f, 0.5f}, {}, size);
    UIText& t = r.Owner().AddComponent<UIText>(text, fontSize);
    t.color = {1, 1, 1, 1};
    return t;
}

// The first and last columns of the screen with a pixel that is not the background, between
// rows `top` and `bottom`.
void InkColumns(const HeadlessCanvas& screen, int top, int bottom, int& first, int& last) {
    // These starting values mean no ink: if every pixel is background, last stays at -1 and first
    // at the width. Row `bottom` itself is not looked at.
    first = screen.width;
    last = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            if (screen.At(x, y) == HeadlessCanvas::kBackground) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
}

}  // namespace

TEST(UIText, BestFitShrinksTheFontUntilTheLineFitsItsBox) {
    Engine e;
    Canvas& canvas = MakeCanvas(e);
    const std::string line = "A line far too long for its box";
    UIText& plain = Label(canvas.Owner(), line, {300, 80}, 40);
    EXPECT_FLOAT_EQ(plain.FontSizeUsed(), 40.0f);
    EXPECT_GT(plain.MeasuredWidth(), 300.0f) << "without best fit it overflows";

    UIText& fitted = Label(canvas.Owner(), line, {300, 80}, 40);
    // Set after the text is made, and read with no frame in between, so the fitted size has to
    // come from the current fields.
    fitted.bestFit = true;
    EXPECT_LT(fitted.FontSizeUsed(), 40.0f);
    EXPECT_GE(fitted.FontSizeUsed(), fitted.minFontSize);
    EXPECT_LE(fitted.MeasuredWidth(), 300.0f);
    // The lower bound is 90% of the box, so a fit that shrinks the font far more than it needs to
    // fails too.
    EXPECT_GT(fitted.MeasuredWidth(), 270.0f) << "as large as fits, not smaller";

    // Never below its smallest size, even when that still overflows.
    fitted.minFontSize = 30;
    EXPECT_FLOAT_EQ(fitted.FontSizeUsed(), 30.0f);
    EXPECT_GT(fitted.MeasuredWidth(), 300.0f);

    // Best fit only shrinks: a short line is not enlarged to fill the box, and 40 remains the
    // upper limit.
    UIText& shortLine = Label(canvas.Owner(), "Play", {300, 80}, 40);
    shortLine.bestFit = true;
    EXPECT_FLOAT_EQ(shortLine.FontSizeUsed(), 40.0f) << "a line that fits keeps its size";
    EXPECT_GT(shortLine.MeasuredWidth(), 0.0f);
}

TEST(UIText, TheLineStandsInItsBoxAsAlignedAndDrawsAtTheScreensPixelSize) {
    struct Case {
        TextAlign alignment;
        const char* name;
    };
    const std::vector<Case> cases = {
        {TextAlign::Left, "left"}, {TextAlign::Centre, "centre"}, {TextAlign::Right, "right"}};
    for (const Case& c : cases) {
        HeadlessCanvas screen(1440, 2560);  // two pixels to the canvas unit
        Canvas& canvas = MakeCanvas(screen.engine);
        UIText& t = Label(canvas.Owner(), "Score 12", {400, 100}, 40);
        t.alignment = c.alignment;
        screen.Draw();
        // The box: x 160..560 units, 320..1120 pixels; y 590..690 units, 1180..1380 pixels.
        int first = 0;
        int last = 0;
        InkColumns(screen, 1180, 1380, first, last);
        // Both columns are part of the ink, hence the 1. The measured width is in canvas units and
        // is doubled to compare it in pixels.
        float inkWidth = static_cast<float>(last - first + 1);
        float measured = t.MeasuredWidth() * 2.0f;
        EXPECT_NEAR(inkWidth, measured, 16.0f) << c.name << ": drawn as measured, at 80 pixels";
        EXPECT_GT(inkWidth, 200.0f) << c.name;
        // The tolerances leave room for the blank space glyphs have at their sides, so the ink
        // need not touch the edge of the box. The centred line is judged by the middle of its ink,
        // 360 units or 720 pixels.
        switch (c.alignment) {
            case TextAlign::Left:
                EXPECT_NEAR(first, 320, 12) << c.name;
                break;
            case TextAlign::Right:
                EXPECT_NEAR(last, 1120, 12) << c.name;
                break;
            case TextAlign::Centre:
                EXPECT_NEAR((first + last) / 2.0f, 720.0f, 6.0f) << c.name;
                break;
        }
        // InkColumns fills these with the first and last columns, not rows. Only the second is
        // checked: -1 says that no row above 1180, where the box starts, has ink.
        int top = 0;
        int bottom = 0;
        InkColumns(screen, 0, 1180, top, bottom);
        EXPECT_EQ(bottom, -1) << c.name << ": nothing above the box";
    }
}
