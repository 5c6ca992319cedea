/*
 * Places children in a grid and compares their rects with positions worked out by hand. Cells are
 * made 1 x 1 at no particular place, so a right rect can only come from the grid, which arranges
 * them when a frame runs or the event system is refreshed. The first test covers spacing, padding
 * and the fitted height, the second changes to the children after a first arrangement, and the
 * third a copied grid.
 */
#include "engine/ui/UIGridLayout.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UITestTree.h"

using namespace engine;
using namespace uitest;

TEST(UIGridLayout, ArrangesActiveChildrenLeftToRightTopToBottomAndFitsItsHeight) {
    Engine e;
    Canvas& canvas = MakeCanvas(e);
    UIRect& shelf = Placed(canvas.Owner(), "shelf", {0, 1}, {10, -20}, {700, 0});
    UIGridLayout& grid = shelf.Owner().AddComponent<UIGridLayout>();
    grid.cellSize = {200, 150};
    grid.spacing = {20, 10};
    // With the shelf's left at 10 and its top at 1260, the first cell is at x 10 + 5 = 15 with its
    // top at 1260 - 30 = 1230. Columns follow every 200 + 20 and rows every 150 + 10, giving x 15,
    // 235, 455 and tops 1230, 1070, 910.
    grid.padding = {.left = 5, .right = 5, .top = 30, .bottom = 40};
    grid.constraintCount = 3;
    grid.fitHeight = true;
    std::vector<UIRect*> cells;
    for (int i = 0; i < 8; ++i)
        cells.push_back(&Placed(shelf.Owner(), "cell" + std::to_string(i), {}, {}, {1, 1}));
    cells[2]->Owner().SetActive(false);  // not arranged: the next takes its place
    cells[7]->pivot = {1, 0};            // a pivot of its own moves nothing
    Frames(e);

    // Shelf: x 10..710, top at 1260; 7 cells in 3 rows.
    const float height = 30 + 3 * 150 + 2 * 10 + 40;
    EXPECT_EQ(grid.CellCount(), 7);
    EXPECT_FLOAT_EQ(grid.ContentHeight(), height);
    EXPECT_FLOAT_EQ(shelf.Rect().height, height);
    // The height grew from 0 to 540 downwards: the top stays where it was placed.
    EXPECT_FLOAT_EQ(shelf.Rect().YMax(), 1260.0f);
    struct Slot {
        int cell;
        float x;
        float top;
    };
    const std::vector<Slot> slots = {
        {0, 15, 1230},  {1, 235, 1230}, {3, 455, 1230}, {4, 15, 1070},
        {5, 235, 1070}, {6, 455, 1070}, {7, 15, 910},
    };
    for (const Slot& s : slots) {
        UIBox r = cells[static_cast<size_t>(s.cell)]->Rect();
        EXPECT_FLOAT_EQ(r.x, s.x) << "cell " << s.cell;
        EXPECT_FLOAT_EQ(r.YMax(), s.top) << "cell " << s.cell;
        EXPECT_FLOAT_EQ(r.width, 200.0f) << "cell " << s.cell;
        EXPECT_FLOAT_EQ(r.height, 150.0f) << "cell " << s.cell;
    }

    // A stretched shelf grows by what its parent does not give it.
    shelf.anchorMin = {0, 0};
    // The parent now gives half of its 1280, which is 640, so the grid has to take 100 off to end
    // at the 540 its rows need.
    shelf.anchorMax = {1, 0.5f};
    cells[2]->Owner().SetActive(true);
    // Arranges at once, without running a frame.
    UIEventSystem::Of(e).Refresh();
    EXPECT_FLOAT_EQ(shelf.Rect().height, 30 + 3 * 150 + 2 * 10 + 40);
    // With cell 2 active again, cell 3 is the fourth cell and moves from the end of the first row
    // to the start of the second.
    EXPECT_FLOAT_EQ(cells[3]->Rect().x, 15.0f) << "cell 2 is back in its place";
}

// The grid keeps what it found of its children while its tree stays as it was; every change of
// its cells is a change of that tree, and is arranged at the next frame.
TEST(UIGridLayout, ArrangesTheCellsAsTheyStandAfterEachChangeOfItsChildren) {
    struct Shelf {
        UIGridLayout* grid = nullptr;
        std::vector<SceneObject*> cells;
    };
    struct Row {
        const char* change;
        std::function<void(Engine&, Canvas&, Shelf&)> apply;
        int cells;            // counted after the change
        std::string watched;  // a child whose place is checked
        // The cells stand in one column from the top at 1280, each 50 high, so the tops are 1280,
        // 1230, 1180 and 1130 in child order.
        float top;            // that child's top after the change
    };
    auto child = [](Shelf& s, const std::string& name) -> SceneObject& {
        for (SceneObject* o : s.cells)
            if (o->Name() == name) return *o;
        // An unknown name falls back to the first cell, so watched has to match a name exactly or
        // the row checks another child.
        return *s.cells.front();
    };
    const Row rows[] = {
        {"nothing", [](Engine&, Canvas&, Shelf&) {}, 3, "cell2", 1180},
        {"a child with a rect added",
         [](Engine&, Canvas&, Shelf& s) {
             s.cells.push_back(&Placed(s.grid->Owner(), "cell3", {}, {}, {1, 1}).Owner());
         },
         4, "cell3", 1130},
        {"a rect given to the child that had none",
         [](Engine&, Canvas&, Shelf& s) { s.cells.back()->AddComponent<UIRect>(); }, 4, "bare", 1130},
        {"a cell moved out of the grid",
         [](Engine&, Canvas& c, Shelf& s) {
             s.cells[0]->GetTransform().SetParent(&c.Owner().GetTransform());
         },
         2, "cell1", 1280},
        {"a cell destroyed",
         [](Engine& e, Canvas&, Shelf& s) {
             e.DestroyNow(*s.cells[0]);
             // The pointer has to go as well, because child() reads the names of the listed
             // objects after the frame that frees this one.
             s.cells.erase(s.cells.begin());  // freed at the frame's end
         },
         2, "cell1", 1280},
        {"a cell made inactive", [](Engine&, Canvas&, Shelf& s) { s.cells[0]->SetActive(false); }, 2, "cell1",
         1280},
    };
    for (const Row& row : rows) {
        Engine e;
        Canvas& canvas = MakeCanvas(e);
        UIRect& shelf = Placed(canvas.Owner(), "shelf", {0, 1}, {}, {100, 0});
        Shelf s;
        s.grid = &shelf.Owner().AddComponent<UIGridLayout>();
        s.grid->cellSize = {100, 50};
        for (int i = 0; i < 3; ++i)
            s.cells.push_back(&Placed(shelf.Owner(), "cell" + std::to_string(i), {}, {}, {1, 1}).Owner());
        SceneObject& bare = e.CreateObject("bare");  // no rect: not a cell
        bare.GetTransform().SetParent(&shelf.Owner().GetTransform(), false);
        // Kept last in the list, where the row that gives it a rect finds it with back(); cell0
        // stays at index 0 for the rows that take a cell away.
        s.cells.push_back(&bare);
        // This frame lets the grid find its children first, so the change below meets a grid that
        // already holds a result.
        Frames(e);
        // The shelf has four children here, but the bare one does not count.
        ASSERT_EQ(s.grid->CellCount(), 3) << row.change;
        row.apply(e, canvas, s);
        Frames(e);
        EXPECT_EQ(s.grid->CellCount(), row.cells) << row.change;
        SceneObject& watched = child(s, row.watched);
        ASSERT_NE(watched.GetComponent<UIRect>(), nullptr) << row.change;
        EXPECT_FLOAT_EQ(watched.GetComponent<UIRect>()->Rect().YMax(), row.top) << row.change;
        // The grid's cell height, not the 1 the cells were made with.
        EXPECT_FLOAT_EQ(watched.GetComponent<UIRect>()->Rect().height, 50.0f) << row.change;
    }
}

// A copy of a grid arranges its own children, not the ones its original found.
TEST(UIGridLayout, ACopyArrangesItsOwnCells) {
    Engine e;
    Canvas& canvas = MakeCanvas(e);
    UIRect& shelf = Placed(canvas.Owner(), "shelf", {0, 1}, {}, {100, 0});
    UIGridLayout& grid = shelf.Owner().AddComponent<UIGridLayout>();
    grid.cellSize = {100, 50};
    for (int i = 0; i < 2; ++i) Placed(shelf.Owner(), "cell" + std::to_string(i), {}, {}, {1, 1});
    // The original has to find its two cells before it is copied; otherwise it would hold nothing
    // that a copy could wrongly take over.
    Frames(e);
    SceneObject& copy = e.Instantiate(shelf.Owner());
    copy.GetTransform().SetParent(&canvas.Owner().GetTransform(), false);
    // Goes under the copy alone, so the two grids must now differ: 2 cells in the original, 3 in
    // the copy.
    Placed(copy, "cell2", {}, {}, {1, 1});
    Frames(e);
    EXPECT_EQ(grid.CellCount(), 2);
    EXPECT_EQ(copy.GetComponent<UIGridLayout>()->CellCount(), 3);
    UIRect* last = copy.GetTransform().GetChild(2)->Owner().GetComponent<UIRect>();
    // Third in the copy's column: 1280 - 2 * 50 = 1180.
    EXPECT_FLOAT_EQ(last->Rect().YMax(), 1180.0f);
}
