#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/HeadlessCanvas.h"

#include "render/sdl/SdlTarget.h"

using namespace engine;

namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
// The view in world units: 720 x 1280 pixels at 128 to the unit.
constexpr float kViewWidth = 720.0f / 128.0f;
constexpr float kViewHeight = 1280.0f / 128.0f;

int Count(const HeadlessCanvas& canvas, Rgba colour) {
    int n = 0;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) n += canvas.At(x, y) == colour ? 1 : 0;
    }
    return n;
}

}  // namespace

// A picture that writes every pixel of the view, opaque and without blending, hides the background
// and everything under it: those are not drawn, and the pixels are what drawing them would give.
TEST(CoveredDrawing, WhatAnOpaquePictureOverTheWholeViewHidesIsNotDrawn) {
    struct Row {
        const char* name;
        Vector2 size;
        float alpha;
        float angle;
        int drawn;             // items drawn: the one under, the cover, the one over
        Rgba corner;           // pixel (0, 0)
        int backgroundPixels;  // the camera's background showing
    };
    const Rgba kFadedRed{252, 0, 0, 255};  // red at 252/255 over blue-grey (20, 40, 60)
    for (const Row& row : {
             Row{"covers the view", {kViewWidth, kViewHeight}, 1.0f, 0.0f, 2, kRed, 0},
             Row{"larger than the view", {kViewWidth + 1, kViewHeight + 1}, 1.0f, 0.0f, 2, kRed, 0},
             Row{"faded a little", {kViewWidth, kViewHeight}, 0.99f, 0.0f, 3, kFadedRed, 0},
             // 719 pixels wide from x = 1: the first column is the background's.
             Row{"a pixel short",
                 {kViewWidth - 1.0f / 128.0f, kViewHeight},
                 1.0f,
                 0.0f,
                 3,
                 HeadlessCanvas::kBackground,
                 1280},
             // Covers the view, but turned: blended, so all is drawn.
             Row{"turned", {2 * kViewHeight, 2 * kViewHeight}, 1.0f, 45.0f, 3, kRed, 0},
         }) {
        HeadlessCanvas canvas;
        canvas.WriteSquare("red", "#ff0000");
        canvas.WriteSquare("blue", "#0000ff");
        canvas.WriteSquare("white", "#ffffff");
        canvas.AddSprite("under", "blue", {2.0f, -3.0f}, {1, 1}, -1);
        SpriteRenderer& cover = canvas.AddSprite("cover", "red", {0, 0}, row.size, 0);
        cover.color.a = row.alpha;
        cover.GetTransform().SetEulerAngles({0, 0, row.angle});
        canvas.AddSprite("over", "white", {1.0f, 2.0f}, {1, 1}, 1);
        canvas.Draw();
        EXPECT_EQ(canvas.renderer->LastDrawnItems(), row.drawn) << row.name;
        EXPECT_PRED3(Near, canvas.At(0, 0), row.corner, 3) << row.name;
        EXPECT_EQ(Count(canvas, HeadlessCanvas::kBackground), row.backgroundPixels) << row.name;
        // The square over the cover, 128 pixels across at (488, 384), is drawn whole.
        EXPECT_EQ(Count(canvas, kWhite), 128 * 128) << row.name;
        EXPECT_EQ(canvas.At(488, 384), kWhite) << row.name;
        if (row.alpha == 1.0f) {
            EXPECT_EQ(canvas.AtWorld({2.0f, -3.0f}), kRed) << row.name << ": the square under is hidden";
        }
    }
}

TEST(CoveredDrawing, TheBarsBesideACoveredViewAreStillDrawn) {
    HeadlessCanvas wide(1280, 720);
    wide.WriteSquare("red", "#ff0000");
    wide.AddSprite("cover", "red", {0, 0}, {kViewWidth, kViewHeight});
    wide.Draw();
    ASSERT_EQ(wide.width, 405);
    EXPECT_EQ(Count(wide, kRed), 405 * 720);
    std::vector<uint32_t> output(1280 * 720);
    ASSERT_EQ(SDL_RenderReadPixels(RendererOf(wide.renderer->Target()), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                   output.data(), 1280 * 4),
              0);
    // Black and opaque: cleared, not left as the target's memory was.
    EXPECT_EQ(output[360 * 1280 + 100], 0xff000000u);
    EXPECT_EQ(output[360 * 1280 + 1200], 0xff000000u);
}

TEST(CoveredDrawing, APictureAtAlphaZeroIsNotDrawnUprightOrTurned) {
    for (float angle : {0.0f, 30.0f}) {
        HeadlessCanvas canvas;
        canvas.WriteSquare("red", "#ff0000");
        SpriteRenderer& clear = canvas.AddSprite("clear", "red", {0, 0}, {2, 2});
        clear.color.a = 0.0f;
        clear.GetTransform().SetEulerAngles({0, 0, angle});
        canvas.AddSprite("shown", "red", {1.0f, 2.0f}, {1, 1});
        canvas.Draw();
        EXPECT_EQ(canvas.renderer->LastDrawnItems(), 1) << angle;
        EXPECT_EQ(canvas.CountNotBackground(), 128 * 128) << angle;
    }
}
