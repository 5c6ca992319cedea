#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIGridLayout.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UITestTree.h"

using namespace engine;
using namespace uitest;

// The layout runs twice a frame over trees that rarely change; whatever changes in between,
// the next layout is the one a first layout of the trees as they are would be.

namespace {

// A shelf at the canvas's top left with one cell; `grid` is on the shelf when the row puts it
// there. A grid of 100 x 50 cells puts the cell's rect at x 0..100 from the shelf's left.
struct Shelf {
    Engine& e;
    Canvas& canvas;
    UIRect& shelf;
    UIRect& cell;
    UIGridLayout* grid = nullptr;

    explicit Shelf(Engine& engine)
        : e(engine),
          canvas(MakeCanvas(engine)),
          shelf(Placed(canvas.Owner(), "shelf", {0, 1}, {0, 0}, {700, 300})),
          cell(Placed(shelf.Owner(), "cell", {0.5f, 0.5f}, {0, 0}, {1, 1})) {}

    UIGridLayout& AddGrid(SceneObject& on) {
        grid = &on.AddComponent<UIGridLayout>();
        grid->cellSize = {100, 50};
        grid->constraintCount = 3;
        return *grid;
    }
    bool CellArranged() const {
        return cell.sizeDelta == Vector2{100, 50} && cell.anchorMin == Vector2{0, 1};
    }
};

struct GridRow {
    const char* rule;
    std::function<void(Shelf&)> build;   // before the first layout
    std::function<void(Shelf&)> change;  // after it
};

}  // namespace

TEST(UILayoutAfterChanges, AGridArrangesFromTheFirstLayoutThatFindsItOn) {
    const GridRow rows[] = {
        {"a grid added to a live object", [](Shelf&) {}, [](Shelf& s) { s.AddGrid(s.shelf.Owner()); }},
        {"its object activated", [](Shelf& s) { s.AddGrid(s.shelf.Owner()).Owner().SetActive(false); },
         [](Shelf& s) { s.shelf.Owner().SetActive(true); }},
        {"an ancestor activated",
         [](Shelf& s) {
             s.AddGrid(s.shelf.Owner());
             s.canvas.Owner().SetActive(false);
         },
         [](Shelf& s) { s.canvas.Owner().SetActive(true); }},
        {"the grid enabled", [](Shelf& s) { s.AddGrid(s.shelf.Owner()).SetEnabled(false); },
         [](Shelf& s) { s.grid->SetEnabled(true); }},
        {"its object moved into the canvas's tree",
         [](Shelf& s) {
             s.shelf.Owner().GetTransform().SetParent(nullptr, false);
             s.AddGrid(s.shelf.Owner());
         },
         [](Shelf& s) { s.shelf.Owner().GetTransform().SetParent(&s.canvas.Owner().GetTransform(), false); }},
    };
    for (const GridRow& row : rows) {
        Engine e;
        Shelf s(e);
        row.build(s);
        Frames(e);
        ASSERT_FALSE(s.CellArranged()) << row.rule;
        row.change(s);
        UIEventSystem::Of(e).Refresh();
        EXPECT_TRUE(s.CellArranged()) << row.rule;
        EXPECT_FLOAT_EQ(s.cell.Rect().x, 0.0f) << row.rule;
        EXPECT_FLOAT_EQ(s.cell.Rect().YMax(), 1280.0f) << row.rule;
    }
}

TEST(UILayoutAfterChanges, AGridOutOfTheTreeOrOffNoLongerArranges) {
    Engine e;
    Shelf s(e);
    s.AddGrid(s.shelf.Owner());
    Frames(e);
    ASSERT_TRUE(s.CellArranged());
    s.cell.sizeDelta = {1, 1};  // what the grid overwrites while it arranges
    s.shelf.Owner().GetTransform().SetParent(nullptr, false);
    Frames(e);
    EXPECT_EQ(s.cell.sizeDelta, (Vector2{1, 1})) << "out of the canvas's tree";
    s.shelf.Owner().GetTransform().SetParent(&s.canvas.Owner().GetTransform(), false);
    s.grid->SetEnabled(false);
    Frames(e);
    EXPECT_EQ(s.cell.sizeDelta, (Vector2{1, 1})) << "disabled";
}

TEST(UILayoutAfterChanges, GraphicsAreNumberedInTheTreeAsItStandsNow) {
    Engine e;
    Canvas& canvas = MakeCanvas(e);
    UIImage& a = Box(canvas.Owner(), "a", {}, {10, 10});
    UIRect& plain = Placed(canvas.Owner(), "plain", {0.5f, 0.5f}, {}, {10, 10});
    UIImage& c = Box(canvas.Owner(), "c", {}, {10, 10});
    Frames(e);
    EXPECT_EQ(a.TreeOrder(), 1u);
    EXPECT_EQ(c.TreeOrder(), 2u);

    UIImage& b = plain.Owner().AddComponent<UIImage>();  // a graphic between the two
    UIEventSystem::Of(e).Refresh();
    EXPECT_EQ(b.TreeOrder(), 2u);
    EXPECT_EQ(c.TreeOrder(), 3u);

    a.Owner().GetTransform().SetParent(&c.Owner().GetTransform(), false);  // a now under c
    UIEventSystem::Of(e).Refresh();
    EXPECT_EQ(b.TreeOrder(), 1u);
    EXPECT_EQ(c.TreeOrder(), 2u);
    EXPECT_EQ(a.TreeOrder(), 3u);

    e.DestroyNow(plain.Owner());
    UIEventSystem::Of(e).Refresh();
    EXPECT_EQ(c.TreeOrder(), 1u);
    EXPECT_EQ(a.TreeOrder(), 2u);
}

TEST(UILayoutAfterChanges, AScrollViewAddedOrSwitchedOnKeepsItsContentWithinItsEnds) {
    Engine e;
    Canvas& canvas = MakeCanvas(e);
    UIRect& viewport = Placed(canvas.Owner(), "viewport", {0.5f, 0.5f}, {}, {600, 400});
    UIRect& content = Placed(viewport.Owner(), "content", {0.5f, 1}, {}, {600, 600});
    content.anchoredPosition.y = 900;  // far past the end: it can scroll 200
    Frames(e);
    ASSERT_FLOAT_EQ(content.anchoredPosition.y, 900.0f);

    UIScrollView& scroll = viewport.Owner().AddComponent<UIScrollView>();
    scroll.content = &content;
    UIEventSystem::Of(e).Refresh();
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 200.0f) << "added";

    scroll.SetEnabled(false);
    content.anchoredPosition.y = 900;
    UIEventSystem::Of(e).Refresh();
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 900.0f) << "off";
    scroll.SetEnabled(true);
    UIEventSystem::Of(e).Refresh();
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 200.0f) << "on again";
}
