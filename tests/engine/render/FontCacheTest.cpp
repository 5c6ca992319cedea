#include "render/sdl/FontCache.h"

#include <algorithm>
#include <string>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/FontLookup.h"
#include "engine/render/HeadlessCanvas.h"

#include "render/TextMeasure.h"
#include "render/TextRenderer.h"

using engine::FontCache;

// A window resized again and again asks for a new size of every text each time: the fonts open
// stay bounded, the ones in use stay open, and one closed is opened again when asked for.
TEST(FontCache, KeepsAtMostItsBoundOpenClosingTheOneUsedLongestAgo) {
    FontCache fonts;
    TTF_Font* hud = fonts.Get(true, 46);
    if (!hud) GTEST_SKIP() << "DejaVu Sans is not installed here";
    EXPECT_EQ(fonts.Get(true, 46), hud) << "the same size is the same font";
    for (int pixels = 10; pixels < 10 + 3 * FontCache::kMostOpen; ++pixels) {
        ASSERT_NE(fonts.Get(false, pixels), nullptr) << pixels;
        ASSERT_EQ(fonts.Get(true, 46), hud) << "in use every frame, it is never the one closed";
        EXPECT_LE(fonts.OpenCount(), FontCache::kMostOpen);
    }
    EXPECT_EQ(fonts.OpenCount(), FontCache::kMostOpen);
    TTF_Font* again = fonts.Get(false, 10);  // closed long ago
    ASSERT_NE(again, nullptr);
    int w = 0;
    int h = 0;
    EXPECT_EQ(TTF_SizeUTF8(again, "State: 12", &w, &h), 0);
    EXPECT_GT(w, 0);
}

// The measuring and the drawing caches both meet a font that went away after the start (a
// package upgrade, say): the player is told once, not once by each.
TEST(FontCache, AFontThatCannotBeOpenedIsSaidOnceForTheProcess) {
    const auto found = engine::FontLookup::InUse();
    if (!found) GTEST_SKIP() << "no font here";
    engine::FontChoice gone = *found;
    gone.regular.file = "/nonexistent/whirlwood-font.ttf";
    engine::FontLookup::Use(gone);
    testing::internal::CaptureStderr();
    {
        FontCache measuring;
        FontCache drawing;
        EXPECT_EQ(measuring.Get(false, 20), nullptr);
        EXPECT_EQ(drawing.Get(false, 20), nullptr);
        EXPECT_EQ(drawing.Get(false, 30), nullptr);
        EXPECT_NE(drawing.Get(true, 20), nullptr) << "the bold face is still there";
    }
    const std::string said = testing::internal::GetCapturedStderr();
    engine::FontLookup::Use(*found);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("whirlwood: font /nonexistent/whirlwood-font.ttf cannot be opened (", 0), 0u)
        << said;
}

// A best-fit text is measured before it is drawn: the drawing finds the font the measuring
// opened, whichever renderer draws it, instead of opening the file again at the same size.
TEST(FontCache, ATextMeasuredThenDrawnOpensItsFontOnce) {
    struct Case {
        const char* text;
        bool bold;
        int pixels;
    };
    const Case cases[] = {{"Best 1234", false, 41}, {"PLAY", true, 67}, {"Stage 12", false, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HeadlessCanvas canvas;
        engine::TextRenderer& text =
            canvas.engine.CreateObject("label").AddComponent<engine::TextRenderer>(c.text, float(c.pixels));
        text.sizeInPixels = true;
        text.bold = c.bold;
        const unsigned long long before = FontCache::Opens();
        if (engine::TextMeasure::WidthPixels(c.text, c.bold, c.pixels) == 0) GTEST_SKIP() << "no font here";
        const unsigned long long measured = FontCache::Opens();
        EXPECT_LE(measured - before, 1u);
        canvas.Draw();
        ASSERT_GT(canvas.CountNotBackground(), 0) << "the text is drawn";
        EXPECT_EQ(FontCache::Opens(), measured) << "drawing opened the font again";
    }
}
