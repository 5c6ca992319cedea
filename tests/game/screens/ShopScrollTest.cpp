/*
 * Checks how the shop's knife grid scrolls in its tray, driving it with queued input and frames as
 * a finger would. Drag supplies the gesture; the tests then read the scroll offset, the fade and
 * bar, and the selected entry. One test has more rows than the tray can show, the other a grid
 * that fits.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIScrollView.h"

#include "game/screens/ShopFixture.h"

namespace {

using engine::InputEvent;

// The distance is in canvas units, 1280 to the view's height, so 60 units move the finger 60 /
// 1280 of the view. Press, move and release each get a frame of their own, so the scroll view sees
// them as separate steps.
void Drag(GameHarness& h, engine::Vector2 from, float canvasUnits) {
    const engine::Vector2 to{from.x, from.y + canvasUnits / 1280.0f};
    h.Engine().GetInput().Queue({InputEvent::Kind::Press, from, ""});
    h.Frames(1);
    h.Engine().GetInput().Queue({InputEvent::Kind::Move, to, ""});
    h.Frames(1);
    h.Engine().GetInput().Queue({InputEvent::Kind::Release, to, ""});
    h.Frames(1);
}

}  // namespace

TEST(ShopScroll, ADragScrollsTheTenKnivesUpToTheirLastRowAndClicksNoEntry) {
    GameHarness h;  // the shipped ten knives: three rows of four
    shop::StartAndOpen(h, 1000);
    auto* scroll = h.Engine().FindFirst<engine::UIScrollView>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 0.0f);
    EXPECT_FLOAT_EQ(scroll->MaxScrollOffset(), 100.0f) << "rows 480 high in a tray 380 high";
    // The cut row fades out and a bar says the grid scrolls.
    ASSERT_TRUE(scroll->moreBelow && scroll->indicator);
    EXPECT_TRUE(scroll->moreBelow->Enabled());
    EXPECT_TRUE(scroll->indicator->Enabled());

    auto entries = shop::Entries();
    ASSERT_EQ(entries.size(), 10u);
    // Entry 8 is the first of the third row, with four entries to a row.
    const float lastRowTop = entries[8]->Owner().GetComponent<engine::UIButton>()->ViewRect().YMax();
    Drag(h, entries[4]->Owner().GetComponent<engine::UIButton>()->ViewCentre(), 60.0f);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 60.0f) << "the grid follows the finger";
    EXPECT_EQ(shop::Handler().SelectedCharInfo(), entries[0]) << "a drag views nothing";
    EXPECT_NEAR(entries[8]->Owner().GetComponent<engine::UIButton>()->ViewRect().YMax(),
                lastRowTop + 60.0f / 1280.0f, 1e-4f);
    // The centre is read again because the first drag moved the entry. 60 + 500 would be 560,
    // which is held at the maximum of 100.
    Drag(h, entries[4]->Owner().GetComponent<engine::UIButton>()->ViewCentre(), 500.0f);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 100.0f) << "no further than the last row";
    EXPECT_FALSE(scroll->moreBelow->Enabled()) << "nothing more below";

    // The last row can now be tapped whole.
    shop::TapEntry(h, 9);
    EXPECT_EQ(shop::Handler().SelectedCharInfo(), entries[9]);
    EXPECT_EQ(shop::LargeKnife().sprite.Name(), "knife_10");
    EXPECT_EQ(shop::Label("characterPriceTxt"), "1000");
    EXPECT_TRUE(shop::Showing("UnlockBtn"));
}

TEST(ShopScroll, AGridThatFitsItsTrayDoesNotMove) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
    shop::StartAndOpen(h, 0);
    auto* scroll = h.Engine().FindFirst<engine::UIScrollView>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FLOAT_EQ(scroll->MaxScrollOffset(), 0.0f);
    ASSERT_TRUE(scroll->moreBelow && scroll->indicator);
    EXPECT_FALSE(scroll->moreBelow->Enabled());
    EXPECT_FALSE(scroll->indicator->Enabled());
    // A long drag must leave the offset at 0, since the range itself is 0.
    Drag(h, shop::Entries()[2]->Owner().GetComponent<engine::UIButton>()->ViewCentre(), 200.0f);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 0.0f);
}
