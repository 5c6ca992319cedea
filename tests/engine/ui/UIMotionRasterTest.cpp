// A widget in passing motion (a panel popping up, a button held down) is drawn from the raster of
// its size at rest, stretched, instead of being rasterised again at every size it passes: an SVG
// rasterised each frame costs milliseconds.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EventTrace.h"
#include "engine/render/HeadlessCanvas.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UITestTree.h"
#include "engine/ui/UIText.h"

using namespace engine;
using namespace uitest;

namespace {

// A panel that pops up from 0.6 of its size past its size and settles, with a picture and a
// label on it.
struct PoppingPanel {
    HeadlessCanvas canvas;
    UIAnimator* animator = nullptr;
    UIImage* picture = nullptr;
    CountingButton button;

    PoppingPanel() {
        canvas.WriteSquare("tile", "#a05a2c");
        Canvas& c = MakeCanvas(canvas.engine);
        UIRect& panel = Placed(c.Owner(), "panel", {0.5f, 0.5f}, {0, 200}, {400, 300});
        picture = &panel.Owner().AddComponent<UIImage>(Sprite("tile", {4, 3}));
        auto& label =
            Placed(panel.Owner(), "label", {0.5f, 0.5f}, {0, 0}, {300, 80}).Owner().AddComponent<UIText>();
        label.text = "STAGE 12";
        label.fontSize = 60.0f;
        MakeButton(button, c.Owner(), "button", {0, -300}, {200, 100});
        button.image->sprite = Sprite("tile", {2, 1});
        button.button->traceName = "PlayBtn";
        animator = &panel.Owner().AddComponent<UIAnimator>();
        animator->AddState({.name = "Appear",
                            .keys = {{.time = 0.0f, .anchoredPosition = {}, .scale = {0.6f, 0.6f}},
                                     {.time = 0.15f, .anchoredPosition = {}, .scale = {1.06f, 1.06f}},
                                     {.time = 0.25f, .anchoredPosition = {}, .scale = {1.0f, 1.0f}}},
                            .animatePosition = false,
                            .animateScale = true});
    }
};

}  // namespace

TEST(UIMotionRaster, APopAndAHeldButtonDrawFromTheRastersOfTheirSizeAtRest) {
    PoppingPanel s;
    s.canvas.Draw();
    const uint64_t atRest = s.canvas.renderer->Rasterisations();
    ASSERT_EQ(atRest, 3u) << "the panel's picture, its label and the button's picture";

    ASSERT_TRUE(s.animator->Play("Appear"));
    int smaller = 0;
    for (int frame = 0; frame < 20; ++frame) {
        s.canvas.Draw();
        EXPECT_EQ(s.canvas.renderer->Rasterisations(), atRest) << "frame " << frame << " of the pop";
        if (s.animator->GetTransform().LocalScale().x < 0.9f) ++smaller;
    }
    EXPECT_GT(smaller, 0) << "the pop was drawn while it was small";
    EXPECT_TRUE(s.animator->Finished());

    // Drawn small, the panel covers less: it is stretched, not clipped or drawn at rest size.
    ASSERT_TRUE(s.animator->Play("Appear"));
    s.canvas.Draw();
    int popping = s.canvas.CountNotBackground();
    for (int frame = 0; frame < 20; ++frame) s.canvas.Draw();
    int settled = s.canvas.CountNotBackground();
    EXPECT_LT(popping, settled * 3 / 4);

    Press(s.canvas.engine, ViewOf({360, 340}));
    for (int frame = 0; frame < 3; ++frame) s.canvas.Draw();
    ASSERT_TRUE(s.button.button->IsPressed());
    Release(s.canvas.engine, ViewOf({360, 340}));
    s.canvas.Draw();
    EXPECT_EQ(s.button.clicks, 1);
    EXPECT_EQ(s.canvas.renderer->Rasterisations(), atRest) << "held down, the button kept its raster";
}

TEST(UIMotionRaster, TheTraceSaysWhereAPoppingButtonComesToRest) {
    PoppingPanel s;
    std::vector<std::string> lines;
    s.canvas.engine.Trace().SetObserver([&](const std::string& line) { lines.push_back(line); });
    // The button pops on its own object this time, shown in the middle of its pop.
    UIAnimator& pop = s.button.button->Owner().AddComponent<UIAnimator>();
    pop.AddState(s.animator->states.front());
    s.button.button->Owner().SetActive(false);
    s.canvas.Draw();
    lines.clear();
    s.button.button->Owner().SetActive(true);
    ASSERT_TRUE(pop.Play("Appear"));
    for (int frame = 0; frame < 20; ++frame) s.canvas.Draw();
    ASSERT_EQ(lines.size(), 1u) << "one line as it shows; its growing is no news";
    EXPECT_NE(lines[0].find("\"x\":260,\"y\":890,\"w\":200,\"h\":100"), std::string::npos) << lines[0];
}
