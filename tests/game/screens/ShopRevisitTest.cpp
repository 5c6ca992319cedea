#include <cstdint>

#include <gtest/gtest.h>

#include "engine/render/Renderer2D.h"

#include "game/screens/ShopFixture.h"

// The shop is a scene of its own, loaded at every visit, with a grid of the shipped knives that
// its controller makes in its first frame: a later visit draws what the first one drew, and
// makes none of it again, however long the game was played in between.
TEST(ShopRevisit, ASecondVisitMakesNoRasterTheFirstMadeAndNeitherDoesTheGameAfterIt) {
    // A 9:16 screen, and a tall one whose widgets reach beyond the view.
    for (HarnessScreen screen : {HarnessScreen{360, 640, true}, HarnessScreen{360, 800, true}}) {
        SCOPED_TRACE(screen.height);
        GameHarness h(GameHarness::kSmallStages, {}, 1, screen);
        shop::StartAndOpen(h, 0);
        ASSERT_GT(shop::Entries().size(), 4u);
        h.Frames(10);
        shop::TapButton(h, "BackBtn");
        h.Frames(static_cast<int>(3 * engine::Renderer2D::kKeepFrames));
        const uint64_t made = h.Renderer()->Rasterisations();

        shop::Open(h);
        h.Frames(10);
        EXPECT_EQ(h.Renderer()->Rasterisations(), made) << "the shop's second visit made rasters again";
        shop::TapButton(h, "BackBtn");
        h.Frames(10);
        EXPECT_EQ(h.Renderer()->Rasterisations(), made) << "the game after it made rasters again";
    }
}
