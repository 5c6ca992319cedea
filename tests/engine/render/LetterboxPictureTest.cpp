#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/HeadlessCanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestTree.h"

#include "render/sdl/SdlTarget.h"

using namespace engine;

namespace {

// The whole output of the last frame, bars included (HeadlessCanvas reads the view alone).
struct Output {
    int width = 0;
    std::vector<uint32_t> argb;

    static Output Of(HeadlessCanvas& canvas, int width, int height) {
        Output out;
        out.width = width;
        out.argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        EXPECT_EQ(SDL_RenderReadPixels(RendererOf(canvas.renderer->Target()), nullptr,
                                       SDL_PIXELFORMAT_ARGB8888, out.argb.data(), width * 4),
                  0);
        return out;
    }
    Rgba At(int x, int y) const {
        uint32_t p = argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                static_cast<int>(p & 0xff), static_cast<int>(p >> 24)};
    }
};

constexpr Rgba kBar{0, 0, 0, 255};

// A 9:16 picture, red above its middle and blue below: shows which part of it a bar shows.
const char* kSplit =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 9 16'>"
    "<rect width='9' height='8' fill='#ff0000'/><rect y='8' width='9' height='8' fill='#0000ff'/></svg>";

}  // namespace

TEST(LetterboxPicture, BarsBesideAWideViewShowThePictureTintedAndTheViewStaysItsOwn) {
    HeadlessCanvas wide(1280, 720);
    wide.WriteSquare("wood", "#c08040");
    wide.camera->letterboxPicture = Sprite("wood", {9.0f, 16.0f});
    wide.camera->letterboxTint = {0.5f, 0.5f, 0.5f, 1.0f};
    wide.Draw();
    Output out = Output::Of(wide, 1280, 720);
    for (int x : {5, 200, 436, 842, 1275}) EXPECT_TRUE(Near(out.At(x, 360), {96, 64, 32, 255}, 4)) << x;
    EXPECT_EQ(out.At(437, 360), HeadlessCanvas::kBackground);
    EXPECT_EQ(out.At(841, 10), HeadlessCanvas::kBackground);
}

// Mirrored at the view's edges: the row next to the view is the picture's own edge row there.
TEST(LetterboxPicture, BarsAboveAndBelowATallViewShowThePictureMirroredAtTheViewsEdges) {
    HeadlessCanvas tall(720, 1600);  // the view is 720 x 1280, 160 pixels of bar above and below
    tall.WriteSvg("split", kSplit);
    tall.camera->orthographicSize = 8.0f;  // the view is 9 x 16 units: one picture fills it
    tall.camera->letterboxPicture = Sprite("split", {9.0f, 16.0f});
    tall.Draw();
    Output out = Output::Of(tall, 720, 1600);
    EXPECT_TRUE(Near(out.At(360, 60), {255, 0, 0, 255}, 4)) << out.At(360, 60);
    EXPECT_TRUE(Near(out.At(10, 150), {255, 0, 0, 255}, 4)) << out.At(10, 150);
    EXPECT_TRUE(Near(out.At(360, 1540), {0, 0, 255, 255}, 4)) << out.At(360, 1540);
    EXPECT_EQ(out.At(360, 160), HeadlessCanvas::kBackground);
    EXPECT_EQ(out.At(360, 1439), HeadlessCanvas::kBackground);
}

TEST(LetterboxPicture, WithoutBarsOrWithoutAPictureNothingIsRasterisedForThem) {
    {
        HeadlessCanvas exact(720, 1280);
        exact.WriteSvg("split", kSplit);
        exact.camera->letterboxPicture = Sprite("split", {9.0f, 16.0f});
        exact.Draw();
        EXPECT_EQ(exact.renderer->Rasterisations(), 0u);
    }
    HeadlessCanvas plain(1280, 720);
    plain.Draw();
    EXPECT_EQ(plain.renderer->Rasterisations(), 0u);
    EXPECT_EQ(Output::Of(plain, 1280, 720).At(100, 360), kBar);
}

TEST(LetterboxPicture, AMissingPictureLeavesPlainBars) {
    HeadlessCanvas wide(1280, 720);
    wide.camera->letterboxPicture = Sprite("no_such_picture", {9.0f, 16.0f});
    ::testing::internal::CaptureStderr();
    wide.Draw();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no_such_picture"), std::string::npos) << said;
    EXPECT_EQ(Output::Of(wide, 1280, 720).At(100, 360), kBar);
}

TEST(LetterboxPicture, APictureTheViewShowsAtTheSameSizeCostsTheBarsNoRasterOfTheirOwn) {
    HeadlessCanvas wide(1280, 720);
    wide.WriteSvg("split", kSplit);
    wide.camera->orthographicSize = 8.0f;
    wide.camera->letterboxPicture = Sprite("split", {9.0f, 16.0f});
    wide.AddSprite("backdrop", "split", {0, 0}, {9.0f, 16.0f});
    wide.Draw();
    EXPECT_EQ(wide.renderer->Rasterisations(), 1u);
    // The tiles either side are mirrored across: the bars carry the picture's colours on.
    Output out = Output::Of(wide, 1280, 720);
    EXPECT_TRUE(Near(out.At(420, 100), {255, 0, 0, 255}, 4)) << out.At(420, 100);
    EXPECT_TRUE(Near(out.At(30, 600), {0, 0, 255, 255}, 4)) << out.At(30, 600);
}

TEST(LetterboxPicture, TheBarsRasterIsMadeOnceAndKeptWhileTheBarsShow) {
    HeadlessCanvas wide(640, 360);
    wide.WriteSvg("split", kSplit);
    wide.camera->letterboxPicture = Sprite("split", {9.0f, 16.0f});
    for (uint64_t i = 0; i < Renderer2D::kKeepFrames + 10; ++i) wide.engine.RunFrame(Engine::kFixedDeltaTime);
    EXPECT_EQ(wide.renderer->Rasterisations(), 1u);
    EXPECT_EQ(wide.renderer->TextureCount(), 1u);
    // A new scene's preparation makes it before its first frame, as it does every other raster.
    wide.renderer->DropTextures();
    wide.renderer->PrepareTextures();
    EXPECT_EQ(wide.renderer->TextureCount(), 1u);
    EXPECT_EQ(wide.renderer->Rasterisations(), 2u);
}

// A portrait screen of another shape than the view is the game's own: the widgets reach its
// edges and the picture beside the view is untinted. A landscape one keeps both to the view and
// the picture dimmed, a frame round the game.
TEST(LetterboxPicture, OnAPortraitScreenWidgetsAndAnUntintedPictureFillTheBarsOnALandscapeOneNot) {
    struct Case {
        const char* name;
        int width;
        int height;
        int barX;  // a pixel in a bar, in the middle of the other axis
        int barY;
        bool widgetsReach;
        Rgba picture;  // the wood, as the bar shows it where no widget covers it
    };
    const Case cases[] = {
        {"tall phone", 720, 1600, 360, 60, true, {192, 128, 64, 255}},
        {"tablet", 1536, 2048, 60, 1024, true, {192, 128, 64, 255}},
        {"landscape window", 1280, 720, 200, 360, false, {96, 64, 32, 255}},
    };
    for (const Case& c : cases) {
        for (bool widget : {false, true}) {
            HeadlessCanvas screen(c.width, c.height);
            screen.WriteSquare("wood", "#c08040");
            screen.WriteSquare("green", "#00ff00");
            screen.camera->letterboxPicture = Sprite("wood", {9.0f, 16.0f});
            screen.camera->letterboxTint = {0.5f, 0.5f, 0.5f, 1.0f};
            if (widget) {
                UIRect& fill = uitest::Placed(uitest::MakeCanvas(screen.engine).Owner(), "fill", {0.5f, 0.5f},
                                              {0.0f, 0.0f}, {0.0f, 0.0f});
                fill.anchorMin = {0.0f, 0.0f};
                fill.anchorMax = {1.0f, 1.0f};
                fill.Owner().AddComponent<UIImage>(Sprite("green", {1.0f, 1.0f}));
            }
            screen.Draw();
            Output out = Output::Of(screen, c.width, c.height);
            const Rgba expected = widget && c.widgetsReach ? Rgba{0, 255, 0, 255} : c.picture;
            EXPECT_TRUE(Near(out.At(c.barX, c.barY), expected, 4))
                << c.name << (widget ? " with" : " without") << " a widget: " << out.At(c.barX, c.barY);
        }
    }
}
