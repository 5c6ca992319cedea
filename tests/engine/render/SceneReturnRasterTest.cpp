#include <string>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/HeadlessCanvas.h"

using namespace engine;

namespace {

// Makes its scene's pictures in its Start, as a shop fills its grid: one shown, one hidden.
class GridFiller : public Behaviour {
    ENGINE_COMPONENT(GridFiller)
public:
    void Start() override {
        Engine& e = Engine::Current();
        e.CreateObject("entry").AddComponent<SpriteRenderer>(Sprite("blue", {1, 1}));
        SceneObject& hidden = e.CreateObject("hidden entry");
        hidden.AddComponent<SpriteRenderer>(Sprite("green", {1, 1}));
        hidden.SetActive(false);
    }
};

class SceneReturnRasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"red", "blue", "green", "white", "black"})
            canvas.WriteSquare(name, "#808080");
        canvas.engine.DontDestroyOnLoad(canvas.camera->Owner());
        canvas.engine.RegisterScene("shop", [this](Engine& e) {
            e.CreateObject("frame").AddComponent<SpriteRenderer>(Sprite(shopPicture, {2, 2}));
            e.CreateObject("filler").AddComponent<GridFiller>();
        });
        canvas.engine.RegisterScene("game", [](Engine& e) {
            e.CreateObject("target").AddComponent<SpriteRenderer>(Sprite("white", {3, 3}));
        });
    }
    void Away(uint64_t frames) {
        canvas.engine.LoadSceneNow("game");
        for (uint64_t i = 0; i < frames; ++i) canvas.Draw();
    }

    HeadlessCanvas canvas;
    std::string shopPicture = "red";
};

}  // namespace

TEST_F(SceneReturnRasterTest, WhatAStartMakesIsRasterisedBeforeTheFirstFrameHiddenOrNot) {
    canvas.engine.LoadSceneNow("shop");
    EXPECT_EQ(canvas.renderer->Rasterisations(), 1u);  // the frame; the Start has not run
    canvas.Draw();
    // The frame, the shown entry, and the hidden one, ready for when it shows.
    EXPECT_EQ(canvas.renderer->Rasterisations(), 3u);
    for (SceneObject* root : canvas.engine.ActiveScene().RootObjects()) root->SetActive(true);
    canvas.Draw();
    EXPECT_EQ(canvas.renderer->Rasterisations(), 3u);
}

TEST_F(SceneReturnRasterTest, AReturnToASceneFindsTheRastersItLeftHowLongItWasAway) {
    // Away for fewer frames than an unused raster is kept, and for many more.
    for (uint64_t away : {uint64_t{10}, 3 * Renderer2D::kKeepFrames}) {
        SCOPED_TRACE(away);
        canvas.renderer->DropTextures();
        canvas.engine.LoadSceneNow("shop");
        canvas.Draw();
        Away(away);
        const uint64_t made = canvas.renderer->Rasterisations();
        canvas.engine.LoadSceneNow("shop");
        canvas.Draw();
        EXPECT_EQ(canvas.renderer->Rasterisations(), made) << "the shop's second visit made rasters again";
        // And the game's own, kept while the shop was shown.
        for (uint64_t i = 0; i < away; ++i) canvas.Draw();
        canvas.engine.LoadSceneNow("game");
        canvas.Draw();
        EXPECT_EQ(canvas.renderer->Rasterisations(), made) << "the game's rasters were made again";
    }
}

TEST_F(SceneReturnRasterTest, WhatAScenesLastVisitNoLongerDrawsGoesAsAnyUnusedRaster) {
    canvas.engine.LoadSceneNow("shop");
    canvas.Draw();
    Away(1);
    // The second visit shows another frame: the first one's is kept only until it is left again.
    shopPicture = "black";
    canvas.engine.LoadSceneNow("shop");
    canvas.Draw();
    Away(3 * Renderer2D::kKeepFrames);
    // The game's target, and the shop's black frame and its two entries; the red frame went.
    EXPECT_EQ(canvas.renderer->TextureCount(), 4u);
    const uint64_t made = canvas.renderer->Rasterisations();
    shopPicture = "red";
    canvas.engine.LoadSceneNow("shop");
    canvas.Draw();
    EXPECT_EQ(canvas.renderer->Rasterisations(), made + 1);
}
