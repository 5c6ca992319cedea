#include "engine/ui/UIScrollView.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/HeadlessCanvas.h"
#include "engine/ui/UIGridLayout.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestTree.h"

using namespace engine;
using namespace uitest;

namespace {

// A viewport 600 x 400 in the middle of the canvas (x 60..660, y 440..840) over a grid of 12
// buttons, 3 to a row, 150 high with 10 between: 4 rows, 630 high, so it scrolls 230.
struct Shop {
    Engine& engine;
    UIScrollView* scroll = nullptr;
    UIRect* content = nullptr;
    // Held by pointer because each click handler keeps a reference to its CountingButton, which
    // has to stay at its address while the vector grows.
    std::vector<std::unique_ptr<CountingButton>> cells;

    explicit Shop(Engine& e) : engine(e) {
        Canvas& canvas = MakeCanvas(e);
        UIRect& viewport = Placed(canvas.Owner(), "viewport", {0.5f, 0.5f}, {}, {600, 400});
        scroll = &viewport.Owner().AddComponent<UIScrollView>();
        // The content hangs from the viewport's top edge and starts with no height; fitHeight lets
        // the grid set it from its rows. Three cells and two gaps, 3 x 190 + 2 x 15, fill the
        // width of 600 exactly.
        content = &Placed(viewport.Owner(), "content", {0.5f, 1}, {}, {600, 0});
        UIGridLayout& grid = content->Owner().AddComponent<UIGridLayout>();
        grid.cellSize = {190, 150};
        grid.spacing = {15, 10};
        grid.constraintCount = 3;
        grid.fitHeight = true;
        scroll->content = content;
        for (int i = 0; i < 12; ++i) {
            cells.push_back(std::make_unique<CountingButton>());
            // Position and size are placeholders, as the grid lays the cells out.
            MakeButton(*cells.back(), content->Owner(), "cell" + std::to_string(i), {}, {1, 1});
        }
        // One frame runs before any test reads an offset or presses a cell.
        Frames(e);
    }
};

// The first cell's middle: x 60 + 95, 150 below the viewport's top at the start.
const Vector2 kFirstCell = ViewOf({155, 765});

}  // namespace

TEST(UIScrollView, ADragScrollsTheContentWithinItsEndsAndClicksNothing) {
    Engine e;
    Shop shop(e);
    EXPECT_FLOAT_EQ(shop.scroll->MaxScrollOffset(), 230.0f);
    EXPECT_FLOAT_EQ(shop.scroll->ScrollOffset(), 0.0f);

    Press(e, kFirstCell);
    Frames(e);
    EXPECT_TRUE(shop.cells[0]->button->IsPressed());
    EXPECT_TRUE(e.GetInput().PointerTakenByWidget());
    // Canvas y points up, so adding to it drags upwards, which raises the offset and brings later
    // rows into view.
    Move(e, ViewOf({155, 765 + 100}));
    Frames(e);
    EXPECT_FLOAT_EQ(shop.scroll->ScrollOffset(), 100.0f) << "the content follows the pointer up";
    EXPECT_FALSE(shop.cells[0]->button->IsPressed()) << "a scroll lets the button go";
    Move(e, ViewOf({155, 765 + 1000}));
    Frames(e);
    EXPECT_FLOAT_EQ(shop.scroll->ScrollOffset(), 230.0f) << "no further than the content's end";
    Move(e, ViewOf({155, 765 - 500}));
    Frames(e);
    EXPECT_FLOAT_EQ(shop.scroll->ScrollOffset(), 0.0f) << "nor before its start";
    // Back at the starting point the pointer has no net movement, yet the release must not click:
    // once a press has become a scroll it stays one.
    Move(e, kFirstCell);
    Release(e, kFirstCell);
    Frames(e);
    EXPECT_EQ(shop.cells[0]->clicks, 0) << "a scroll never clicks, even released where it began";
}

TEST(UIScrollView, AMoveWithinTheThresholdStillClicks) {
    Engine e;
    Shop shop(e);
    Press(e, kFirstCell);
    Frames(e);
    Move(e, ViewOf({158, 765 + 12}));  // 12 up is no scroll yet
    Frames(e);
    EXPECT_FLOAT_EQ(shop.scroll->ScrollOffset(), 0.0f);
    Release(e, ViewOf({158, 765 + 12}));
    Frames(e);
    EXPECT_EQ(shop.cells[0]->clicks, 1);

    // Press, move and release all wait in the queue for a single frame and must still be handled
    // in order. The offset is the full 13, so the threshold is not taken off the distance once it
    // is passed.
    Press(e, kFirstCell);
    Move(e, ViewOf({155, 765 + 13}));
    Release(e, ViewOf({155, 765 + 13}));
    Frames(e);
    EXPECT_EQ(shop.cells[0]->clicks, 1) << "13 up is";
    EXPECT_FLOAT_EQ(shop.scroll->ScrollOffset(), 13.0f);
}

TEST(UIScrollView, ContentOutsideTheViewportIsNeitherShownNorPressed) {
    HeadlessCanvas screen(720, 1280);
    Shop shop(screen.engine);
    CountingButton& hidden = *shop.cells[9];  // the fourth row: 480..630 below the top
    EXPECT_FALSE(hidden.button->IsVisible());
    EXPECT_TRUE(shop.cells[6]->button->IsVisible()) << "the third row shows in part";
    // The tap lands where the hidden button would be, below the viewport, so this checks that
    // clipping holds for presses as well as for drawing.
    Tap(screen.engine, hidden.button->ViewCentre());
    screen.Draw();
    EXPECT_EQ(hidden.clicks, 0);
    // Nothing is drawn below the viewport (pixels from 840 down), though the content reaches there.
    EXPECT_NE(screen.At(155, 835), HeadlessCanvas::kBackground);
    EXPECT_EQ(screen.At(155, 845), HeadlessCanvas::kBackground);

    // At the far end the fourth row lies 480 - 230 = 250 to 400 below the top, wholly inside. The
    // first row would cover pixels 210 to 360, so the one read at 300 shows whether it is clipped.
    shop.scroll->SetScrollOffset(230.0f);
    screen.Draw();
    EXPECT_TRUE(hidden.button->IsVisible());
    // Nor above it (pixels above 440), where the first row went.
    EXPECT_EQ(screen.At(155, 300), HeadlessCanvas::kBackground);
    EXPECT_NE(screen.At(155, 445), HeadlessCanvas::kBackground);
    Tap(screen.engine, hidden.button->ViewCentre());
    screen.Draw();
    EXPECT_EQ(hidden.clicks, 1);
}

TEST(UIScrollView, ContentThatShrinksIsKeptWithinItsEnds) {
    Engine e;
    Shop shop(e);
    shop.scroll->SetScrollOffset(200.0f);
    // Six cells remain in two rows, 2 x 150 + 10 = 310 high, less than the viewport's 400. The
    // offset of 200 must fall to 0 without anyone setting it again.
    for (int i = 6; i < 12; ++i) shop.cells[static_cast<size_t>(i)]->button->Owner().SetActive(false);
    Frames(e);
    EXPECT_FLOAT_EQ(shop.scroll->MaxScrollOffset(), 0.0f);
    EXPECT_FLOAT_EQ(shop.scroll->ScrollOffset(), 0.0f);
}

// A bar beside the viewport and a fade at its bottom say that the content scrolls, and where it
// stands: the thumb is as long against its 400-unit track as the viewport against the content
// (400 / 630), and as far down it as the offset along its 230; the fade goes at the end.
TEST(UIScrollView, ItsIndicatorAndFadeFollowTheOffset) {
    Engine e;
    Shop shop(e);
    UIRect& track = Placed(shop.scroll->Owner().GetTransform().Parent()->Owner(), "track", {0.5f, 0.5f},
                           {310.0f, 0.0f}, {8.0f, 400.0f});
    UIRect& thumb = Placed(track.Owner(), "thumb", {0.5f, 1.0f}, {}, {8.0f, 0.0f});
    shop.scroll->indicator = &thumb.Owner().AddComponent<UIImage>();
    UIImage& fade = Box(shop.scroll->Owner(), "fade", {0.0f, -170.0f}, {600.0f, 60.0f});
    shop.scroll->moreBelow = &fade;
    const float length = 400.0f * 400.0f / 630.0f;
    struct Case {
        float offset;
        float thumbTop;  // canvas units, y up: the track's top is at 840
        bool fadeShown;
    };
    for (const Case& c : {Case{0.0f, 840.0f, true}, Case{115.0f, 840.0f - (400.0f - length) / 2.0f, true},
                          Case{230.0f, 440.0f + length, false}}) {
        SCOPED_TRACE(c.offset);
        shop.scroll->SetScrollOffset(c.offset);
        Frames(e);
        EXPECT_TRUE(shop.scroll->indicator->Enabled());
        const UIBox at = thumb.ViewRect();
        EXPECT_NEAR(at.height * 1280.0f, length, 0.05f);
        EXPECT_NEAR(at.YMax() * 1280.0f, c.thumbTop, 0.05f);
        EXPECT_EQ(fade.Enabled(), c.fadeShown);
    }
    // Nothing to scroll: neither is drawn.
    for (int i = 3; i < 12; ++i) shop.cells[static_cast<size_t>(i)]->button->Owner().SetActive(false);
    Frames(e);
    EXPECT_FALSE(shop.scroll->indicator->Enabled());
    EXPECT_FALSE(fade.Enabled());
}
