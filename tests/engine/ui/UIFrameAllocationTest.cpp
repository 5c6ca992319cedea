/*
 * Builds one screen of images, texts, buttons, a scrolled grid and an animation, lets it settle,
 * and then counts the heap allocations of 30 further frames. The order matters: whatever is made
 * once, such as the layout, rasters and buffers, has to be made before counting starts. The traced
 * lines and drawn items are checked too, so that a count of zero cannot come from a screen that
 * did nothing.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/render/HeadlessCanvas.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIGridLayout.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UITestTree.h"
#include "engine/ui/UIText.h"

#include "support/HeapAllocations.h"

using namespace engine;
using namespace uitest;

// A screen of every kind of widget, drawn and traced, held still: its frames allocate nothing.
TEST(UIFrameAllocation, ASteadyDrawnFrameOfWidgetsAllocatesNothing) {
    HeadlessCanvas screen(720, 1280);
    screen.WriteSquare("frame", "#884422");
    Engine& e = screen.engine;
    int lines = 0;
    // Counting into an int keeps the observer itself from allocating during the measured frames.
    e.Trace().SetObserver([&lines](const std::string&) { ++lines; });
    Canvas& canvas = MakeCanvas(e);

    UIImage& backdrop = Box(canvas.Owner(), "backdrop", {}, {720, 1280}, {0.1f, 0.1f, 0.1f, 1});
    backdrop.sprite = Sprite("frame", {1, 1});
    UIImage& countdown = Box(canvas.Owner(), "countdown", {0, 400}, {200, 200}, {1, 1, 0, 1});
    countdown.fillMethod = FillMethod::Radial360;
    countdown.fillOrigin = FillOrigin::Top;
    countdown.fillAmount = 0.3f;
    UIText& stage =
        Placed(canvas.Owner(), "stage", {0.5f, 1}, {0, -60}, {300, 80}).Owner().AddComponent<UIText>();
    stage.text = "Stage 12 of the long road";
    stage.bestFit = true;
    stage.traceName = "stateText";
    CountingButton play;
    MakeButton(play, canvas.Owner(), "play", {0, 200}, {300, 120});
    play.button->traceName = "PlayBtn";
    UIText& label =
        Placed(play.button->Owner(), "label", {0.5f, 0.5f}, {}, {300, 120}).Owner().AddComponent<UIText>();
    label.text = "Play";

    UIRect& viewport = Placed(canvas.Owner(), "viewport", {0.5f, 0.5f}, {0, -300}, {600, 400});
    UIScrollView& scroll = viewport.Owner().AddComponent<UIScrollView>();
    UIRect& content = Placed(viewport.Owner(), "content", {0.5f, 1}, {}, {600, 0});
    UIGridLayout& grid = content.Owner().AddComponent<UIGridLayout>();
    grid.cellSize = {190, 150};
    grid.constraintCount = 3;
    grid.fitHeight = true;
    scroll.content = &content;
    // Made at full size at once: clicks are counted into these elements after MakeButton returns,
    // so they must not move as a growing vector's would.
    std::vector<CountingButton> cells(9);
    for (size_t i = 0; i < cells.size(); ++i) {
        MakeButton(cells[i], content.Owner(), "cell" + std::to_string(i), {}, {1, 1});
        cells[i].button->traceName = "UnlockBtn";
    }
    UIAnimator& animator = play.button->Owner().AddComponent<UIAnimator>();
    animator.AddState({.name = "In",
                       .keys = {{.time = 0.0f, .anchoredPosition = {0, 100}},
                                {.time = 0.2f, .anchoredPosition = {0, 200}}}});
    animator.Play("In");

    screen.Draw();                               // the grid arranges its cells
    // The cells start out 1 x 1 and get their places from the grid, so the centre is right only
    // after the first Draw. Cell 4 is the middle one of the 3 x 3.
    Press(e, cells[4].button->ViewCentre());     // held down all along
    for (int i = 0; i < 20; ++i) screen.Draw();  // the animation done, rasters made, buffers grown
    ASSERT_TRUE(cells[4].button->IsPressed());
    ASSERT_GT(lines, 0);
    int linesBefore = lines;

    heap_allocations::Start();
    for (int i = 0; i < 30; ++i) e.RunFrame(Engine::kFixedDeltaTime);
    // Counting stops before the checks, which may allocate themselves.
    long made = heap_allocations::Stop();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(lines, linesBefore) << "nothing changed, nothing traced";
    // Backdrop, countdown, stage, play and its label make 5, and the 9 cells bring it to 14. The
    // third row starts 300 below the viewport's top and is cut at 400, but still draws.
    EXPECT_EQ(screen.renderer->LastDrawnItems(), 14) << "every widget drew, the cells within the viewport";
}
