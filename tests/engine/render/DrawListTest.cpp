/*
 * Draws small scenes into an in-memory canvas and reads the pixels back, to check which drawable
 * ends up on top, where an image lands and which images are refused. The fixture owns one
 * HeadlessCanvas; its tests add objects to canvas.engine, call Draw, and only then sample pixels
 * or the renderer's item count, because both describe the last frame drawn. Colours are compared
 * for equality, so the sources are solid blocks and the sample points sit away from their edges.
 * The refusal test at the end needs no canvas and works on Image alone.
 */
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/HeadlessCanvas.h"
#include "engine/render/Image.h"

#include "render/ImageRenderer.h"
#include "render/RectRenderer.h"
#include "render/TextRenderer.h"

using namespace engine;

namespace {

// Channels are 0 or 255 only, so the division by 255 in Add gives exactly 0 or 1 and the drawn
// pixels can be compared for equality.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// A solid image of one colour, `side` pixels square.
Image Solid(int side, Rgba c) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < side * side; ++i) {
        rgba.insert(rgba.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                                 static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.a)});
    }
    return Image::FromRgba(side, side, std::move(rgba));
}

// 64 x 64: red top-left, green top-right, blue bottom-left, white bottom-right.
std::vector<uint8_t> Quadrants() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Row 0 is the top of the picture, so pixel (40, 10) is green and pixel (10, 40) is
            // blue.
            Rgba c = y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
            rgba.insert(rgba.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                                     static_cast<uint8_t>(c.b), 255});
        }
    }
    return rgba;
}

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override { canvas.WriteSquare("white", "#ffffff"); }

    // Each kind tinted to one colour over the origin, `size` units across.
    Drawable& Add(const std::string& kind, Rgba c, float size, int layer, int order) {
        SceneObject& o = canvas.engine.CreateObject(kind);
        Drawable* d = nullptr;
        if (kind == "sprite") {
            d = &o.AddComponent<SpriteRenderer>(Sprite("white", {size, size}));
        } else if (kind == "rect") {
            d = &o.AddComponent<RectRenderer>(Vector2{size, size}, Color{1, 1, 1, 1});
        } else {
            d = &o.AddComponent<ImageRenderer>(Solid(8, kWhite), Vector2{size, size});
        }
        // The source is white for all three kinds, so the tint alone decides the colour seen.
        // Alpha stays at 1, so a drawable hides whatever lies below it.
        d->color = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
        d->sortingLayer = layer;
        d->sortingOrder = order;
        return *d;
    }

    HeadlessCanvas canvas;
};

}  // namespace

// The squares share a centre and have sides 2.0, 1.4 and 0.8, reaching 1.0, 0.7 and 0.4 units from
// it. The sample at 0.9 therefore meets only the first made, 0.6 the first two, and 0.2 all three.
// In the second case blue is the smallest and the lowest, so 0.6 and 0.2 both show green.
TEST_F(DrawListTest, KindsInterleaveByLayerThenOrderThenCreation) {
    struct Item {
        const char* kind;
        Rgba colour;
        int layer;
        int order;
    };
    struct Case {
        const char* name;
        std::vector<Item> made;       // in this order, large to small, so each shows a ring
        std::vector<Rgba> outsideIn;  // what shows at 0.9, 0.6 and 0.2 units right of the origin
    };
    const std::vector<Case> cases = {
        {"a rectangle between two sprites by order",
         {{"sprite", kRed, 0, 0}, {"rect", kGreen, 0, 1}, {"sprite", kBlue, 0, 2}},
         {kRed, kGreen, kBlue}},
        {"made last but ordered lowest: hidden",
         {{"sprite", kRed, 0, 1}, {"image", kGreen, 0, 2}, {"rect", kBlue, 0, 0}},
         {kRed, kGreen, kGreen}},
        {"layers before orders",
         {{"rect", kRed, 1, -100}, {"sprite", kGreen, 0, 100}, {"image", kBlue, 0, 50}},
         {kRed, kRed, kRed}},
        {"equal keys: the later one on top",
         {{"image", kRed, 0, 0}, {"sprite", kGreen, 0, 0}, {"rect", kBlue, 0, 0}},
         {kRed, kGreen, kBlue}},
    };
    for (const Case& c : cases) {
        // Items left from the previous case would cover the new ones and raise the count checked
        // below. The camera's object stays, since canvas.camera still points into it.
        for (SceneObject* root : canvas.engine.ActiveScene().RootObjects()) {
            if (root != &canvas.camera->Owner()) canvas.engine.DestroyNow(*root);
        }
        float size = 2.0f;
        for (const Item& item : c.made) {
            Add(item.kind, item.colour, size, item.layer, item.order);
            size -= 0.6f;
        }
        canvas.Draw();
        const float at[] = {0.9f, 0.6f, 0.2f};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(canvas.AtWorld({at[i], 0.0f}), c.outsideIn[static_cast<size_t>(i)])
                << c.name << ", " << at[i] << " units out";
        }
        // A drawable that is wholly covered still counts, as blue does in the second case.
        EXPECT_EQ(canvas.renderer->LastDrawnItems(), 3) << c.name;
    }
}

TEST_F(DrawListTest, TextDrawsOverAnImageOnlyWhenOrderedAbove) {
    SceneObject& picture = canvas.engine.CreateObject("picture");
    ImageRenderer& image = picture.AddComponent<ImageRenderer>(Solid(4, kGreen), Vector2{4, 2}, 5);
    SceneObject& label = canvas.engine.CreateObject("label");
    TextRenderer& text = label.AddComponent<TextRenderer>("HHHH", 1.0f, 6);
    text.color = Color::White();
    auto whiteInImage = [&] {
        int n = 0;
        // Two units come out as 256 pixels, so the 4 x 2 image covers 512 x 256 around (360, 640).
        // This window of 500 x 240 stays inside it, and text reaching past the image cannot add to
        // the count.
        for (int y = 640 - 120; y < 640 + 120; ++y) {
            for (int x = 360 - 250; x < 360 + 250; ++x) n += canvas.At(x, y) == kWhite ? 1 : 0;
        }
        return n;
    };
    canvas.Draw();
    EXPECT_GT(whiteInImage(), 1000);
    EXPECT_EQ(canvas.AtWorld({1.9f, 0.9f}), kGreen);  // the image's corner, clear of the text

    // Lifts the image from 5 to 7, past the text's 6. The next Draw has to pick up the new order
    // without the objects being made again.
    image.sortingOrder = 7;
    canvas.Draw();
    EXPECT_EQ(whiteInImage(), 0);
}

TEST_F(DrawListTest, AnImageFromMemoryOrFromAPngFileLandsWhereItIsPlaced) {
    Image memory = Image::FromRgba(64, 64, Quadrants());
    ASSERT_FALSE(memory.Empty());
    EXPECT_TRUE(memory.Opaque());

    // The same pixels through a PNG file on disk.
    std::vector<uint8_t> bytes = Quadrants();
    // SDL does not copy the pixels here, so bytes must outlive the surface, and freeing the
    // surface leaves bytes alone. The pitch is 64 * 4 = 256 bytes a row.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), 64, 64, 32, 64 * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    auto file = canvas.folder / "quadrants.png";
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    std::string error;
    Image png = Image::FromPng(file, &error);
    ASSERT_FALSE(png.Empty()) << error;
    EXPECT_EQ(png.Width(), 64);
    EXPECT_EQ(png.Height(), 64);
    // Equal pixels do not make equal ids: an id stands for one made image, not for its content.
    EXPECT_NE(png.Id(), memory.Id());

    SceneObject& left = canvas.engine.CreateObject("memory");
    left.GetTransform().SetPosition({-1.2f, 1.0f, 0});
    left.AddComponent<ImageRenderer>(memory, Vector2{2, 2});
    SceneObject& right = canvas.engine.CreateObject("png");
    right.GetTransform().SetPosition({1.2f, -1.0f, 0});
    right.AddComponent<ImageRenderer>(png, Vector2{2, 2});
    canvas.Draw();
    // World y points up, so the picture's first rows, red and green, are looked for at +0.5. The
    // image reaches 1.0 from its centre, which puts 1.1 just outside it.
    for (Vector2 centre : {Vector2{-1.2f, 1.0f}, Vector2{1.2f, -1.0f}}) {
        EXPECT_EQ(canvas.AtWorld(centre + Vector2{-0.5f, 0.5f}), kRed) << centre.x;
        EXPECT_EQ(canvas.AtWorld(centre + Vector2{0.5f, 0.5f}), kGreen) << centre.x;
        EXPECT_EQ(canvas.AtWorld(centre + Vector2{-0.5f, -0.5f}), kBlue) << centre.x;
        EXPECT_EQ(canvas.AtWorld(centre + Vector2{0.5f, -0.5f}), kWhite) << centre.x;
        EXPECT_EQ(canvas.AtWorld(centre + Vector2{1.1f, 0.0f}), HeadlessCanvas::kBackground) << centre.x;
        EXPECT_EQ(canvas.AtWorld(centre + Vector2{0.0f, -1.1f}), HeadlessCanvas::kBackground) << centre.x;
    }
    // The images span x from -2.2 to -0.2 and from 0.2 to 2.2, so they never overlap and their
    // areas simply add up.
    EXPECT_EQ(canvas.CountNotBackground(), 2 * 256 * 256);
}

TEST(Image, WhatCannotBeAnImageIsRefusedWithAReason) {
    struct Case {
        const char* name;
        std::function<Image(std::string&)> make;
    };
    // A 2 x 2 image needs 16 bytes, so 15 is one short. With -2 x -2 the product is still 4 pixels
    // and the 16 bytes would fit, so only a check of the sign can refuse it; likewise 0 x 2 needs
    // no bytes and gets none.
    const std::vector<Case> cases = {
        {"too few bytes", [](std::string& e) { return Image::FromRgba(2, 2, std::vector<uint8_t>(15), &e); }},
        {"no size", [](std::string& e) { return Image::FromRgba(0, 2, {}, &e); }},
        {"a negative size",
         [](std::string& e) { return Image::FromRgba(-2, -2, std::vector<uint8_t>(16), &e); }},
        {"too large", [](std::string& e) { return Image::FromRgba(Image::kLargestSide + 1, 1, {}, &e); }},
        {"no such file", [](std::string& e) { return Image::FromPng("/no/such/picture.png", &e); }},
    };
    for (const Case& c : cases) {
        std::string error;
        Image image = c.make(error);
        EXPECT_TRUE(image.Empty()) << c.name;
        EXPECT_EQ(image.Id(), 0u) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::vector<uint8_t> halfClear(16, 255);
    // Byte 7 is the alpha of the second pixel (4 * 1 + 3). One such pixel is enough to make the
    // whole image not opaque.
    halfClear[7] = 128;
    EXPECT_FALSE(Image::FromRgba(2, 2, halfClear).Opaque());
}
