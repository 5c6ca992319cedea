#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/HeadlessCanvas.h"

#include "render/ImageRenderer.h"
#include "render/RectRenderer.h"
#include "render/TextRenderer.h"

using namespace engine;

namespace {

class TexturePreparationTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"red", "blue", "green", "white", "kept"})
            canvas.WriteSquare(name, "#808080");
        canvas.engine.DontDestroyOnLoad(canvas.camera->Owner());
    }
    HeadlessCanvas canvas;
};

}  // namespace

TEST_F(TexturePreparationTest, ASceneLoadRasterisesEverythingTheSceneMayDrawBeforeItsFirstFrame) {
    canvas.engine.CreateTemplate("knife").AddComponent<SpriteRenderer>(Sprite("white", {0.5f, 2}));
    canvas.engine.RegisterScene("stage", [](Engine& e) {
        e.CreateObject("shown").AddComponent<SpriteRenderer>(Sprite("red", {1, 1}));
        e.CreateObject("shown twice").AddComponent<SpriteRenderer>(Sprite("red", {1, 1}));
        e.CreateObject("hint").AddComponent<SpriteRenderer>(Sprite("blue", {1, 1})).SetEnabled(false);
        SceneObject& piece = e.CreateObject("piece");
        piece.AddComponent<SpriteRenderer>(Sprite("green", {2, 2}));
        piece.SetActive(false);
        e.CreateObject("far away").GetTransform().SetPosition({100, 0, 0});
        e.CreateObject("label").AddComponent<TextRenderer>("Stage 2", 0.5f);
        std::vector<uint8_t> pixels(16, 255);
        e.CreateObject("photo").AddComponent<ImageRenderer>(Image::FromRgba(2, 2, pixels), Vector2{1, 1});
        e.CreateObject("cover").AddComponent<RectRenderer>(Vector2{9, 16}, Color::Black());
    });
    canvas.engine.LoadSceneNow("stage");
    // red once for both, blue, green, the template's knife, the label, the photo; the cover
    // is a fill and needs none.
    EXPECT_EQ(canvas.renderer->Rasterisations(), 6u);

    canvas.Draw();
    // Everything switched on, and a copy of the template made: all of it was ready.
    for (SceneObject* root : canvas.engine.ActiveScene().RootObjects()) {
        root->SetActive(true);
        for (auto* s : root->GetComponents<SpriteRenderer>()) s->SetEnabled(true);
    }
    canvas.engine.Instantiate(*canvas.engine.TemplateScene().Objects().front());
    canvas.Draw();
    EXPECT_EQ(canvas.renderer->Rasterisations(), 6u);
}

TEST_F(TexturePreparationTest, NothingIsPreparedWhileTheEngineDoesNotDraw) {
    canvas.engine.RegisterScene("stage", [](Engine& e) {
        e.CreateObject("shown").AddComponent<SpriteRenderer>(Sprite("red", {1, 1}));
    });
    canvas.engine.SetDrawing(false);
    canvas.engine.LoadSceneNow("stage");
    EXPECT_EQ(canvas.renderer->Rasterisations(), 0u);
}

TEST_F(TexturePreparationTest, WhatTheLoadedScenesStillNeedIsKeptAndOnlyLeftoversGo) {
    SpriteRenderer& hint = canvas.AddSprite("hint", "blue", {0, 0}, {1, 1});
    SpriteRenderer& piece = canvas.AddSprite("piece", "green", {1, 1}, {1, 1});
    canvas.engine.CreateTemplate("knife").AddComponent<SpriteRenderer>(Sprite("white", {0.5f, 2}));
    SpriteRenderer& growing = canvas.AddSprite("growing", "red", {-1, -1}, {1, 1});
    canvas.engine.Instantiate(*canvas.engine.TemplateScene().Objects().front()).SetActive(false);
    canvas.renderer->PrepareTextures();  // as a scene load does
    canvas.Draw();
    uint64_t made = canvas.renderer->Rasterisations();
    EXPECT_EQ(made, 4u);

    // Hidden far longer than an unused texture is kept: a hint switched off, a piece on an
    // inactive object, the template's picture; and a scale animation that left a size behind.
    hint.SetEnabled(false);
    piece.Owner().SetActive(false);
    growing.GetTransform().SetLocalScale({2, 2, 1});
    canvas.Draw();
    growing.GetTransform().SetLocalScale({1, 1, 1});
    for (uint64_t i = 0; i < 2 * Renderer2D::kKeepFrames; ++i) canvas.Draw();
    EXPECT_EQ(canvas.renderer->Rasterisations(), made + 1);
    EXPECT_EQ(canvas.renderer->TextureCount(), 4u);  // the doubled size went

    hint.SetEnabled(true);
    piece.Owner().SetActive(true);
    canvas.engine.Instantiate(*canvas.engine.TemplateScene().Objects().front());
    canvas.Draw();
    EXPECT_EQ(canvas.renderer->Rasterisations(), made + 1);
}

TEST_F(TexturePreparationTest, ARedrawAfterASizeChangeDrawsTheViewAtTheNewMapping) {
    canvas.WriteSquare("red", "#ff0000");
    canvas.AddSprite("square", "red", {1, 0}, {1, 1});
    canvas.Draw();
    EXPECT_EQ(canvas.AtWorld({1, 0}), (Rgba{255, 0, 0, 255}));
    uint64_t frames = canvas.engine.FrameCount();

    ASSERT_TRUE(canvas.renderer->ResizeHeadless(1280, 720));
    canvas.renderer->Redraw();
    EXPECT_EQ(canvas.engine.FrameCount(), frames);  // no frame ran
    const ViewMapping& m = canvas.renderer->LastMapping();
    EXPECT_EQ(m.outputWidth, 1280);
    EXPECT_EQ(m.viewX, 437);
    EXPECT_EQ(m.viewWidth, 405);
    EXPECT_EQ(m.viewHeight, 720);
    canvas.pixels = canvas.renderer->ReadPixels(canvas.width, canvas.height);
    ASSERT_EQ(canvas.width, 405);
    // 72 pixels to the unit now: the square's middle, and its old place in the old mapping clear.
    EXPECT_EQ(canvas.AtWorld({1, 0}), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(canvas.AtWorld({1.45f, 0}), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(canvas.AtWorld({1.55f, 0}), HeadlessCanvas::kBackground);
    EXPECT_EQ(canvas.At(202, 360), HeadlessCanvas::kBackground);
}

TEST_F(TexturePreparationTest, PicturesRasterisedSideBySideEachDrawTheirOwnPixels) {
    // More new pictures than threads, each its own colour, so that a raster handed to the wrong
    // picture shows; and one that cannot be rasterised, left to be said and stood in for.
    const std::vector<std::pair<std::string, Rgba>> colours = {
        {"c0", {255, 0, 0, 255}},     {"c1", {0, 255, 0, 255}},   {"c2", {0, 0, 255, 255}},
        {"c3", {255, 255, 0, 255}},   {"c4", {0, 255, 255, 255}}, {"c5", {255, 0, 255, 255}},
        {"c6", {255, 255, 255, 255}}, {"c7", {0, 0, 0, 255}},     {"c8", {255, 128, 0, 255}},
        {"c9", {128, 0, 255, 255}}};
    char hex[8];
    for (const auto& [name, c] : colours) {
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
        canvas.WriteSquare(name, hex);
    }
    canvas.WriteSvg("broken", "<svg this is no picture");
    // Two rows of five, well inside the view.
    auto place = [](size_t i) {
        return Vector2{-1.8f + 0.9f * static_cast<float>(i % 5), i < 5 ? 0.0f : 1.0f};
    };
    canvas.engine.RegisterScene("stage", [&colours, place](Engine& e) {
        for (size_t i = 0; i < colours.size(); ++i) {
            const std::string& name = colours[i].first;
            e.CreateObject(name)
                .AddComponent<SpriteRenderer>(Sprite(name, {0.8f, 0.8f}))
                .GetTransform()
                .SetPosition(Vector3(place(i)));
        }
        e.CreateObject("broken")
            .AddComponent<SpriteRenderer>(Sprite("broken", {0.8f, 0.8f}))
            .GetTransform()
            .SetPosition({0, 3, 0});
    });
    canvas.engine.LoadSceneNow("stage");
    EXPECT_EQ(canvas.renderer->Rasterisations(), colours.size());
    canvas.Draw();
    for (size_t i = 0; i < colours.size(); ++i)
        EXPECT_EQ(canvas.AtWorld(place(i)), colours[i].second) << colours[i].first;
    EXPECT_EQ(canvas.AtWorld({0, 3}), (Rgba{255, 0, 255, 255}))
        << "the stand-in for a picture that cannot be had";
    EXPECT_EQ(canvas.renderer->Rasterisations(), colours.size());
}
