#include "engine/render/sdl/FontCache.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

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
