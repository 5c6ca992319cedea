#include "render/TextRenderer.h"

#include <algorithm>
#include <string>
#include <vector>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/FontLookup.h"
#include "engine/render/HeadlessCanvas.h"

using namespace engine;

namespace {

struct Box {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;  // inclusive
    int bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// The size SDL_ttf gives the line at this many pixels, read apart from the engine.
void LineSize(const std::string& text, int pixels, bool bold, int& w, int& h) {
    const auto faces = FontLookup::InUse();
    ASSERT_TRUE(faces) << "no font here";
    const FontFace& face = bold ? faces->bold : faces->regular;
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixels, face.index);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    ASSERT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0);
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace

TEST(TextRenderer, DrawsCrispAtTheRealPixelSizeAndOnlyInsideItsLine) {
    const std::string line = "Whirlwood 42";
    struct Case {
        const char* name;
        float size;
        bool inPixels;
        bool bold;
        TextAlign align;
        int pixels;  // the font size it must be rendered at
    };
    // 128 pixels to the unit: a quarter unit is a 32-pixel font.
    const std::vector<Case> cases = {
        {"24 pixels, centred", 24, true, false, TextAlign::Centre, 24},
        {"a quarter unit, bold, from the left", 0.25f, false, true, TextAlign::Left, 32},
        {"72 pixels, to the right", 72, true, false, TextAlign::Right, 72},
    };
    for (const Case& c : cases) {
        HeadlessCanvas canvas;
        SceneObject& o = canvas.engine.CreateObject("label");
        // Pixel (360, 512), or 40 and 680 for a line that runs right or left from there.
        float x = c.align == TextAlign::Left ? -2.5f : (c.align == TextAlign::Right ? 2.5f : 0.0f);
        int anchor = 360 + static_cast<int>(x * 128.0f);
        o.GetTransform().SetPosition({x, 1.0f, 0.0f});
        TextRenderer& text = o.AddComponent<TextRenderer>(line, c.size);
        text.sizeInPixels = c.inPixels;
        text.bold = c.bold;
        text.align = c.align;
        text.color = Color::White();
        canvas.Draw();
        EXPECT_EQ(text.FontPixels(canvas.renderer->LastMapping()), c.pixels) << c.name;

        int w = 0;
        int h = 0;
        LineSize(line, c.pixels, c.bold, w, h);
        int left =
            c.align == TextAlign::Left ? anchor : (c.align == TextAlign::Right ? anchor - w : anchor - w / 2);
        Box expected{left, 512 - h / 2, left + w - 1, 512 - h / 2 + h - 1};

        Box inked;
        int changed = 0;
        int full = 0;
        int outside = 0;
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                Rgba p = canvas.At(x, y);
                if (p == HeadlessCanvas::kBackground) continue;
                ++changed;
                full += p == Rgba{255, 255, 255, 255} ? 1 : 0;
                bool in = x >= expected.left - 1 && x <= expected.right + 1 && y >= expected.top - 1 &&
                          y <= expected.bottom + 1;
                outside += in ? 0 : 1;
                inked = {std::min(inked.left, x), std::min(inked.top, y), std::max(inked.right, x),
                         std::max(inked.bottom, y)};
            }
        }
        EXPECT_EQ(outside, 0) << c.name;
        // The ink spans the line: its glyphs reach close to both ends and fill most of the height.
        EXPECT_GE(inked.Width(), w * 9 / 10) << c.name;
        EXPECT_GE(inked.Height(), c.pixels * 7 / 10) << c.name;
        EXPECT_LE(inked.Height(), h) << c.name;
        // Crisp: rendered for these pixels, the stems are whole pixels of the text's own colour; a
        // raster scaled up or down would smear them into greys.
        EXPECT_GT(full, changed / 3) << c.name << ": " << full << " of " << changed;
    }
}

TEST(TextRenderer, ChangingTheTextOrItsSizeRendersItAgainAndNothingElseDoes) {
    HeadlessCanvas canvas;
    TextRenderer& text = canvas.engine.CreateObject("label").AddComponent<TextRenderer>("3", 32.0f);
    text.sizeInPixels = true;
    canvas.Draw();
    canvas.Draw();
    EXPECT_EQ(canvas.renderer->Rasterisations(), 1u);
    text.color = {1, 0, 0, 0.5f};
    text.GetTransform().SetPosition({1, 1, 0});
    canvas.Draw();
    EXPECT_EQ(canvas.renderer->Rasterisations(), 1u);
    text.text.assign(1, '4');
    canvas.Draw();
    EXPECT_EQ(canvas.renderer->Rasterisations(), 2u);
    text.fontSize = 48.0f;
    canvas.Draw();
    EXPECT_EQ(canvas.renderer->Rasterisations(), 3u);
    text.text = "";
    canvas.Draw();
    EXPECT_EQ(canvas.renderer->LastDrawnItems(), 0);
}
