#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/UIImage.h"

#include "game/run/GameManager.h"
#include "game/screens/UIManager.h"

#include "support/GameHarness.h"

// The cover that fades in when a stage is cleared is a flat panel: the stage change draws it
// with a fill. Neither the fade nor the next stage's first frames rasterise anything but the one
// thing that is new on the screen, the next stage's number.
TEST(CoverPanel, AStageChangeFadesTheCoverInWithoutRasterising) {
    GameHarness h;
    h.Engine().SetDrawing(true);
    engine::Renderer2D& renderer =
        engine::Renderer2D::Install(h.Engine(), engine::RenderTarget::Headless(360, 640));
    h.Start();
    h.Frames(1);
    auto* screen = VarnelGames::UIManager::Instance();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->gameplayPanel.Get(), nullptr);
    h.PressPlay();
    h.Frames(62);  // the cover has faded out
    EXPECT_FALSE(screen->gameplayPanel->Owner().ActiveSelf());
    // Longer than an unused raster is kept, as a stage is played.
    h.Frames(static_cast<int>(engine::Renderer2D::kKeepFrames) + 20);
    uint64_t before = renderer.Rasterisations();

    h.ClearTrace();
    VarnelGames::GameManager::Instance()->FinishState();
    // The fade starts 1.5 s after the finish and lasts 1 s; the scene reloads at its end.
    int frames = 0;
    for (; frames < 400 && h.Lines("scene").empty(); ++frames) {
        h.Frames(1);
        if (h.Lines("scene").empty()) {
            EXPECT_EQ(renderer.Rasterisations(), before) << frames;
        }
        if (frames == 150 + 58) {
            // Nearly faded in: the view is nearly black.
            int w = 0;
            int height = 0;
            auto pixels = renderer.ReadPixels(w, height);
            ASSERT_FALSE(pixels.empty());
            size_t middle =
                (static_cast<size_t>(height / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
            EXPECT_LT(pixels[middle] + pixels[middle + 1] + pixels[middle + 2], 30);
        }
    }
    ASSERT_FALSE(h.Lines("scene").empty()) << "the next stage never loaded";
    h.Frames(2);
    EXPECT_EQ(h.Field("label", "text"), (std::vector<std::string>{"\"State: 2\"", "\"0\""}));
    EXPECT_EQ(renderer.Rasterisations(), before + 1);
}
