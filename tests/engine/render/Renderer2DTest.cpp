/*
 * Draws sprites through a headless canvas and checks the pixels, the draw counts and the texture
 * counts that come out. The usual path is to write pictures, add sprites, change something in the
 * engine, draw, then sample single pixels and count those that differ from the background. A
 * sample shows the frame last drawn or read back, so a change to the scene is followed by another
 * draw before it is checked. Sampled points pin position and colour, while the pixel count catches
 * stray or lost area between them.
 */
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/HeadlessCanvas.h"

#include "render/sdl/SdlTarget.h"

using namespace engine;

namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// 720 x 1280 with a camera of size 5 at the origin: 128 pixels to the unit, the origin at
// pixel (360, 640).
class Renderer2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.WriteSquare("red", "#ff0000");
        canvas.WriteSquare("blue", "#0000ff");
        canvas.WriteSquare("white", "#ffffff");
        // Left half red, right half blue: shows which way a picture faces.
        canvas.WriteSvg(
            "halves",
            "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
            "<rect width='5' height='10' fill='#ff0000'/><rect x='5' width='5' height='10' fill='#0000ff'/>"
            "</svg>");
    }
    // GoogleTest builds a new fixture object for each TEST_F, so sprites, cameras and counters
    // never carry over from one test to the next.
    HeadlessCanvas canvas;
};

}  // namespace

TEST_F(Renderer2DTest, SquareCoversExactlyItsPixels) {
    // World y points up and pixel y down: (1, 2) lands at 360 + 128 = 488 and 640 - 256 = 384.
    canvas.AddSprite("square", "red", {1.0f, 2.0f}, {1.0f, 1.0f});
    canvas.Draw();
    // The pixel numbers below hold only at this size, so a mismatch ends the test here.
    ASSERT_EQ(canvas.width, 720);
    ASSERT_EQ(canvas.height, 1280);
    // Centre (488, 384), 128 pixels across: x 424..551, y 320..447.
    EXPECT_EQ(canvas.At(488, 384), kRed);
    EXPECT_EQ(canvas.At(424, 320), kRed);
    EXPECT_EQ(canvas.At(551, 447), kRed);
    // One pixel beyond each side. Together with the corners above, this catches an edge that is
    // off by one or a square that is shifted.
    EXPECT_EQ(canvas.At(423, 384), HeadlessCanvas::kBackground);
    EXPECT_EQ(canvas.At(552, 384), HeadlessCanvas::kBackground);
    EXPECT_EQ(canvas.At(488, 319), HeadlessCanvas::kBackground);
    EXPECT_EQ(canvas.At(488, 448), HeadlessCanvas::kBackground);
    EXPECT_EQ(canvas.CountNotBackground(), 128 * 128);
    EXPECT_EQ(canvas.renderer->LastDrawnItems(), 1);
}

TEST_F(Renderer2DTest, TintMultipliesAndAlphaBlends) {
    struct Case {
        Color tint;
        Rgba expected;
    };
    // Half alpha over the background (20, 40, 60): halfway to white.
    const std::vector<Case> cases = {
        {{1, 1, 1, 1}, {255, 255, 255, 255}},        {{0, 1, 0, 1}, {0, 255, 0, 255}},
        {{1, 0.5f, 0, 1}, {255, 128, 0, 255}},       {{1, 1, 1, 0.5f}, {138, 148, 158, 255}},
        {{1, 1, 1, 0}, HeadlessCanvas::kBackground},
    };
    // White is 255 in each channel, so the drawn colour is the tint itself: 0.5 gives 127.5,
    // expected as 128. Half alpha over 20 gives 20 + 235 / 2 = 137.5, expected as 138. Near leaves
    // room for rounding either way.
    SpriteRenderer& s = canvas.AddSprite("square", "white", {0, 0}, {1, 1});
    for (const Case& c : cases) {
        s.color = c.tint;
        canvas.Draw();
        EXPECT_TRUE(Near(canvas.At(360, 640), c.expected))
            << "tint " << c.tint.r << "," << c.tint.g << "," << c.tint.b << "," << c.tint.a << " gave "
            << canvas.At(360, 640);
    }
}

TEST_F(Renderer2DTest, HigherSortingOrderDrawsOnTopAndTiesGoToTheLaterOne) {
    struct Case {
        int first;   // red, made first
        int second;  // blue, made second
        Rgba onTop;
    };
    // The last pair is a tie below zero, so blue wins by being made later. In {5, -5} red wins
    // although it was made first.
    const std::vector<Case> cases = {
        {0, 0, kBlue}, {1, 0, kRed}, {-1, 0, kBlue}, {0, 5, kBlue}, {5, -5, kRed}, {-3, -3, kBlue},
    };
    // Both squares cover the same pixels, so the centre shows whichever was drawn last.
    SpriteRenderer& red = canvas.AddSprite("red", "red", {0, 0}, {1, 1});
    SpriteRenderer& blue = canvas.AddSprite("blue", "blue", {0, 0}, {1, 1});
    for (const Case& c : cases) {
        // The orders change on live sprites, so sorting has to follow the current values at each
        // draw, not those at creation.
        red.sortingOrder = c.first;
        blue.sortingOrder = c.second;
        canvas.Draw();
        EXPECT_EQ(canvas.At(360, 640), c.onTop) << "orders " << c.first << " and " << c.second;
    }
}

TEST_F(Renderer2DTest, CopiesOfATemplateDrawAfterTheTemplateWasMade) {
    // The order of these steps is the point: template, red square, copy. All sorting orders are
    // equal, so a copy that took over the template's earlier place would end up under the red
    // square.
    SceneObject& knife = canvas.engine.CreateTemplate("knife");
    knife.AddComponent<SpriteRenderer>(Sprite("blue", {1, 1}));
    canvas.AddSprite("red", "red", {0, 0}, {1, 1});
    canvas.engine.Instantiate(knife, {0, 0, 0}, {0, 0, 0});
    canvas.Draw();
    EXPECT_EQ(canvas.At(360, 640), kBlue);
    EXPECT_EQ(canvas.renderer->LastDrawnItems(), 2);  // the template itself never draws
}

// Each case gets its own canvas instead of the fixture's, because the changes would otherwise pile
// up and the last one destroys the sprite.
TEST(Renderer2DOff, WhatIsOffDrawsNothing) {
    struct Case {
        const char* name;
        std::function<void(Engine&, SpriteRenderer&)> apply;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"as made", [](Engine&, SpriteRenderer&) {}, true},
        {"renderer disabled", [](Engine&, SpriteRenderer& s) { s.SetEnabled(false); }, false},
        {"object inactive", [](Engine&, SpriteRenderer& s) { s.Owner().SetActive(false); }, false},
        {"parent inactive",
         [](Engine& e, SpriteRenderer& s) {
             // The sprite's own object is not switched off here; only its parent is.
             SceneObject& parent = e.CreateObject("parent");
             s.GetTransform().SetParent(&parent.GetTransform());
             parent.SetActive(false);
         },
         false},
        {"empty sprite", [](Engine&, SpriteRenderer& s) { s.sprite = Sprite(); }, false},
        {"scaled to nothing",
         [](Engine&, SpriteRenderer& s) {
             s.GetTransform().SetLocalScale({0, 0, 1});
         },
         false},
        {"off the view",
         [](Engine&, SpriteRenderer& s) {
             // The view reaches 360 / 128 = 2.8125 units to each side, and the square now spans
             // 3.5 to 4.5, wholly outside.
             s.GetTransform().SetPosition({4, 0, 0});
         },
         false},
        {"destroyed", [](Engine& e, SpriteRenderer& s) { e.DestroyNow(s.Owner()); }, false},
    };
    for (const Case& c : cases) {
        HeadlessCanvas canvas;
        canvas.WriteSquare("red", "#ff0000");
        SpriteRenderer& s = canvas.AddSprite("square", "red", {0, 0}, {1, 1});
        // One case destroys the owner of s, so s must not be used after this call.
        c.apply(canvas.engine, s);
        canvas.Draw();
        EXPECT_EQ(canvas.CountNotBackground() > 0, c.drawn) << c.name;
        // Blank pixels alone could come from an item that was submitted but could not be seen; the
        // count shows that it was skipped.
        EXPECT_EQ(canvas.renderer->LastDrawnItems(), c.drawn ? 1 : 0) << c.name;
    }
}

TEST_F(Renderer2DTest, TurnsCounterClockwiseByTheWorldAngle) {
    // A bar from the object's position to the right (its pivot moved to the left end).
    SpriteRenderer& bar = canvas.AddSprite("bar", "red", {0, 0}, {2.0f, 0.25f});
    // The bar is 2 units long, so moving it by half its length makes it run from x = 0 to x = 2 at
    // angle zero.
    bar.pivotOffset = {1.0f, 0.0f};
    SceneObject& parent = canvas.engine.CreateObject("parent");
    bar.GetTransform().SetParent(&parent.GetTransform());
    struct Case {
        float parentAngle;
        float localAngle;
        Vector2 covered;
        Vector2 clear;
    };
    // Parent 30 plus local 60 must look the same as a local 90, which shows that the angles add
    // up. Each clear point is one the bar would cover if it turned the wrong way or not at all, or
    // lay on the other side of its pivot.
    const std::vector<Case> cases = {
        {0, 0, {1.5f, 0}, {-1.5f, 0}},        {0, 90, {0, 1.5f}, {0, -1.5f}},
        {30, 60, {0, 1.5f}, {1.5f, 0}},       {0, -90, {0, -1.5f}, {0, 1.5f}},
        {0, 45, {1.0f, 1.0f}, {1.0f, -1.0f}}, {0, 180, {-1.5f, 0}, {1.5f, 0}},
    };
    for (const Case& c : cases) {
        parent.GetTransform().SetLocalEulerAngles({0, 0, c.parentAngle});
        bar.GetTransform().SetLocalEulerAngles({0, 0, c.localAngle});
        canvas.Draw();
        float angle = c.parentAngle + c.localAngle;
        EXPECT_TRUE(Near(canvas.AtWorld(c.covered), kRed))
            << angle << " degrees: " << canvas.AtWorld(c.covered);
        EXPECT_EQ(canvas.AtWorld(c.clear), HeadlessCanvas::kBackground) << angle << " degrees";
        // Turning keeps the area: 256 x 32 pixels, give or take the smoothed edge.
        EXPECT_NEAR(canvas.CountNotBackground(), 256 * 32, 256 * 32 / 10) << angle << " degrees";
    }
}

TEST_F(Renderer2DTest, ScaleStretchesAndANegativeScaleMirrors) {
    SceneObject& parent = canvas.engine.CreateObject("parent");
    parent.GetTransform().SetLocalScale({2, 2, 1});
    SpriteRenderer& s = canvas.AddSprite("halves", "halves", {0, 0}, {1, 1});
    // Passing false keeps the local scale, so the square takes on the parent's factor of 2 and
    // grows from 128 to 256 pixels.
    s.GetTransform().SetParent(&parent.GetTransform(), false);
    canvas.Draw();
    EXPECT_EQ(canvas.CountNotBackground(), 256 * 256);
    EXPECT_EQ(canvas.At(360 - 100, 640), kRed);
    EXPECT_EQ(canvas.At(360 + 100, 640), kBlue);

    // With the parent's 2 this makes -2 across: the same area with its sides swapped. The count
    // makes sure a negative width is not dropped as empty.
    s.GetTransform().SetLocalScale({-1, 1, 1});
    canvas.Draw();
    EXPECT_EQ(canvas.CountNotBackground(), 256 * 256);
    EXPECT_EQ(canvas.At(360 - 100, 640), kBlue);
    EXPECT_EQ(canvas.At(360 + 100, 640), kRed);
}

TEST_F(Renderer2DTest, TheMainCameraDecidesWhatIsSeen) {
    canvas.camera->GetTransform().SetPosition({3, -2, -10});
    canvas.camera->orthographicSize = 2.5f;  // 256 pixels to the unit
    canvas.AddSprite("square", "red", {3, -2}, {1, 1});
    canvas.Draw();
    EXPECT_EQ(canvas.CountNotBackground(), 256 * 256);
    // The square spans 232 to 487 across, so column 233 is inside and column 489 outside.
    EXPECT_EQ(canvas.At(360 - 127, 640 - 127), kRed);
    EXPECT_EQ(canvas.At(360 + 129, 640), HeadlessCanvas::kBackground);

    // Without a camera the view is the default one: size 5 at the origin, on black.
    canvas.camera->SetEnabled(false);
    canvas.Draw();
    EXPECT_EQ(canvas.At(0, 0), (Rgba{0, 0, 0, 255}));
    // Black and the square's red both differ from kBackground, so the whole view counts.
    EXPECT_EQ(canvas.CountNotBackground(), 720 * 1280);
}

TEST(Renderer2DOutput, AWideOutputLetterboxesTheViewAndClipsToIt) {
    HeadlessCanvas wide(1280, 720);
    wide.WriteSquare("red", "#ff0000");
    // Far wider than the view: whatever lies beyond its sides must not reach the bars.
    wide.AddSprite("plank", "red", {0, 0}, {20, 1});
    wide.Draw();
    // The view keeps its 9:16 shape: 720 * 9 / 16 = 405. The remaining 875 columns split into 437
    // on the left and 438 on the right.
    EXPECT_EQ(wide.renderer->ScreenWidth(), 405);
    EXPECT_EQ(wide.renderer->ScreenHeight(), 720);
    EXPECT_EQ(wide.width, 405);
    EXPECT_EQ(wide.height, 720);

    // The canvas is only as wide as the view, so the bars have to be read from the SDL renderer
    // itself.
    std::vector<uint32_t> output(1280 * 720);
    ASSERT_EQ(SDL_RenderReadPixels(RendererOf(wide.renderer->Target()), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                   output.data(), 1280 * 4),
              0);
    auto at = [&](int x, int y) { return output[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)]; };
    // ARGB8888 packs alpha into the top byte, then red, green and blue: 0xff14283c is the
    // background (20, 40, 60).
    const uint32_t bar = 0xff000000u;
    const uint32_t red = 0xffff0000u;
    const uint32_t background = 0xff14283cu;
    EXPECT_EQ(at(100, 360), bar);   // left bar, on the plank's line
    EXPECT_EQ(at(1200, 360), bar);  // right bar
    EXPECT_EQ(at(437, 360), red);   // the view's first column
    EXPECT_EQ(at(841, 360), red);   // and its last
    EXPECT_EQ(at(436, 360), bar);
    EXPECT_EQ(at(842, 360), bar);
    EXPECT_EQ(at(640, 100), background);
}

TEST_F(Renderer2DTest, AMissingPictureDrawsMagentaAndIsReportedOnce) {
    canvas.AddSprite("ghost", "no_such_picture", {0, 0}, {1, 1});
    // The second square touches the first only at a corner, so their areas add up without overlap.
    // Two sprites over two frames give four chances to report the same name.
    canvas.AddSprite("ghost 2", "no_such_picture", {1, 1}, {1, 1});
    ::testing::internal::CaptureStderr();
    canvas.Draw();
    canvas.Draw();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(canvas.At(360, 640), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(canvas.CountNotBackground(), 2 * 128 * 128);
    size_t first = said.find("no_such_picture");
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("no_such_picture", first + 1), std::string::npos) << said;
}

TEST_F(Renderer2DTest, PersistentSpritesDrawAcrossSceneLoads) {
    // The camera has to outlive the load too; without one the view falls back to black and the
    // background check at the end would fail.
    canvas.engine.DontDestroyOnLoad(canvas.camera->Owner());
    canvas.engine.DontDestroyOnLoad(canvas.AddSprite("kept", "red", {-1, 0}, {1, 1}).Owner());
    canvas.AddSprite("scene", "blue", {1, 0}, {1, 1});
    // The next scene is empty, so whatever is seen after the load was carried over.
    canvas.engine.RegisterScene("next", [](Engine&) {});
    canvas.Draw();
    EXPECT_EQ(canvas.AtWorld({-1, 0}), kRed);
    EXPECT_EQ(canvas.AtWorld({1, 0}), kBlue);
    canvas.engine.LoadScene("next");
    canvas.Draw();  // the load happens at this frame's end
    canvas.Draw();
    EXPECT_EQ(canvas.AtWorld({-1, 0}), kRed);
    EXPECT_EQ(canvas.AtWorld({1, 0}), HeadlessCanvas::kBackground);
}

TEST_F(Renderer2DTest, PicturesAreRasterisedOncePerDrawnSize) {
    for (int i = 0; i < 10; ++i)
        canvas.AddSprite("knife", "red", {-2.0f + 0.4f * static_cast<float>(i), 0}, {0.3f, 1.2f});
    canvas.Draw();
    canvas.Draw();
    canvas.Draw();
    EXPECT_EQ(canvas.renderer->Rasterisations(), 1u);

    // Picture and sprite size match the knives; only the scale differs. A second raster therefore
    // shows that the size on screen is what counts.
    SpriteRenderer& big = canvas.AddSprite("big", "red", {0, 3}, {0.3f, 1.2f});
    big.GetTransform().SetLocalScale({2, 2, 1});
    canvas.Draw();
    EXPECT_EQ(canvas.renderer->Rasterisations(), 2u);
    EXPECT_EQ(canvas.renderer->TextureCount(), 2u);

    // A size nobody draws any more is let go.
    canvas.engine.DestroyNow(big.Owner());
    // The bound is inclusive, giving kKeepFrames + 1 draws, one more than the limit. The knives
    // are drawn in each of them, so their texture stays.
    for (uint64_t i = 0; i <= Renderer2D::kKeepFrames; ++i) canvas.Draw();
    EXPECT_EQ(canvas.renderer->TextureCount(), 1u);
}

TEST_F(Renderer2DTest, CapturePngWritesTheViewWithOrWithoutAlpha) {
    // A fully transparent background is what sets the two files apart: the corner keeps alpha 0 in
    // one and reads back as opaque in the other.
    canvas.camera->backgroundColor = Color::Clear();
    canvas.AddSprite("square", "red", {0, 0}, {1, 1});
    canvas.Draw();
    struct Case {
        bool withAlpha;
        int bytesPerPixel;
        Rgba corner;
    };
    for (const Case c : {Case{false, 3, {0, 0, 0, 255}}, Case{true, 4, {0, 0, 0, 0}}}) {
        auto file = canvas.folder / (c.withAlpha ? "shots/rgba.png" : "shots/rgb.png");
        ASSERT_TRUE(canvas.renderer->CapturePng(file, c.withAlpha));
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // RGBA32 puts the bytes in memory as R, G, B, A on any platform, so one pixel reader
        // serves both the 3-byte and the 4-byte file.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_NE(rgba, nullptr);
        EXPECT_EQ(loaded->w, 720);
        EXPECT_EQ(loaded->h, 1280);
        EXPECT_EQ(loaded->format->BytesPerPixel, c.bytesPerPixel) << "alpha " << c.withAlpha;
        EXPECT_EQ(loaded->format->Amask != 0, c.withAlpha);
        auto pixel = [&](int x, int y) {
            // Rows are stepped by pitch, as SDL may pad them beyond width times 4.
            const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            return Rgba{p[0], p[1], p[2], p[3]};
        };
        EXPECT_EQ(pixel(360, 640), kRed);
        EXPECT_EQ(pixel(5, 5), c.corner) << "alpha " << c.withAlpha;
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
    }
}

TEST_F(Renderer2DTest, ReadingAFrameThatWasNotDrawnDrawsItFirst) {
    canvas.engine.SetDrawing(false);
    SpriteRenderer& s = canvas.AddSprite("square", "red", {-1, 0}, {1, 1});
    // The frame runs with drawing off, so the square has not been drawn at its first position.
    canvas.engine.RunFrame(Engine::kFixedDeltaTime);
    EXPECT_EQ(canvas.renderer->LastDrawnItems(), 0);
    // Moved after the frame: the read has to draw the scene as it stands now, with red at x = 1
    // and nothing left at x = -1.
    s.GetTransform().SetPosition({1, 0, 0});
    // AtWorld samples canvas.pixels, so the fresh read is stored there before checking.
    canvas.pixels = canvas.renderer->ReadPixels(canvas.width, canvas.height);
    EXPECT_EQ(canvas.AtWorld({1, 0}), kRed);
    EXPECT_EQ(canvas.AtWorld({-1, 0}), HeadlessCanvas::kBackground);
}
