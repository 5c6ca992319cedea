/*
 * Checks where a grid puts its children, from cell size, spacing, padding and column count, and
 * that it sets its own height to fit them. The expected places are worked out by hand in canvas
 * units, with y going up. The second half changes the shelf and its cells and lays them out again
 * through Refresh, without running a frame.
 */
#include "engine/ui/UIGridLayout.h"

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
    // Columns start at 10 + 5 = 15 and step by 200 + 20; row tops start at 1260 - 30 = 1230 and
    // step down by 150 + 10.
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
    // The anchors now give the shelf half of the canvas, 640, while its content needs 540, so the
    // grid has to take 100 off instead of adding height.
    shelf.anchorMax = {1, 0.5f};
    cells[2]->Owner().SetActive(true);
    UIEventSystem::Of(e).Refresh();
    EXPECT_FLOAT_EQ(shelf.Rect().height, 30 + 3 * 150 + 2 * 10 + 40);
    // With eight cells again, cell 3 moves from the end of the first row to the start of the
    // second.
    EXPECT_FLOAT_EQ(cells[3]->Rect().x, 15.0f) << "cell 2 is back in its place";
}
