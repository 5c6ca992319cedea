/*
 * Checks how DrawListPainter puts a DrawList on an SDL software target, by its choice of blend
 * mode and by the final pixels. The first test paints one image at a time, then asks the
 * TextureCache for that item's raster and reads the mode from its texture. The second paints one
 * list twice, on two fresh surfaces, with and without handing the surface to the painter, and
 * compares the bytes. In both, the cache sits in an inner block so that it is gone before the
 * renderer it was built on.
 */
#include "render/sdl/DrawListPainter.h"

#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/Image.h"

#include "render/DrawList.h"
#include "render/sdl/TextureCache.h"

using namespace engine;

// Which rasters reach the target without blending: only opaque ones drawn upright at full alpha.
TEST(DrawListPainter, OpaqueRastersAreCopiedWithoutBlendingUnlessFadedOrTurned) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        TextureCache cache(renderer);
        // 36 by 64 is exactly 9:16, so the view fills the surface with no bars, and (18, 32) below
        // is its centre.
        ViewMapping mapping = ViewMapping::Fit(36, 64);
        std::vector<uint8_t> solid(16 * 16 * 4, 255);
        std::vector<uint8_t> clearCorner = solid;
        // Byte 3 is the alpha of the first pixel. One clear pixel among 256 must be enough for the
        // raster not to count as opaque.
        clearCorner[3] = 0;
        Image opaque = Image::FromRgba(16, 16, solid);
        Image notOpaque = Image::FromRgba(16, 16, clearCorner);
        struct Case {
            const char* name;
            const Image* image;
            float alpha;
            float angle;
            SDL_BlendMode expected;
        };
        const std::vector<Case> cases = {
            {"opaque", &opaque, 1.0f, 0.0f, SDL_BLENDMODE_NONE},
            {"opaque, faded", &opaque, 0.99f, 0.0f, SDL_BLENDMODE_BLEND},
            {"opaque, turned", &opaque, 1.0f, 30.0f, SDL_BLENDMODE_BLEND},
            {"a clear pixel", &notOpaque, 1.0f, 0.0f, SDL_BLENDMODE_BLEND},
        };
        for (const Case& c : cases) {
            DrawItem item;
            item.kind = DrawItem::Kind::Image;
            item.image = c.image;
            item.centre = {18, 32};
            item.pixelWidth = 16;
            item.pixelHeight = 16;
            item.angle = c.angle;
            item.color.a = c.alpha;
            DrawList list;
            list.Add(item);
            // Paint returns the number of items drawn, so this also shows that the item was not
            // skipped.
            EXPECT_EQ(DrawListPainter(renderer, cache, mapping).Paint(list), 1) << c.name;
            const TextureCache::Raster* raster = cache.Get(item);
            ASSERT_NE(raster, nullptr) << c.name;
            EXPECT_EQ(raster->opaque, c.image == &opaque) << c.name;
            SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
            ASSERT_EQ(SDL_GetTextureBlendMode(raster->texture, &mode), 0);
            // SDL keeps the blend mode on the texture, so after Paint it still shows what the
            // painter chose for this item.
            EXPECT_EQ(mode, c.expected) << c.name;
            // In the target's own format, so a copy converts nothing.
            Uint32 format = 0;
            SDL_QueryTexture(raster->texture, &format, nullptr, nullptr, nullptr);
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer, &info);
            EXPECT_EQ(format, info.texture_formats[0]) << c.name;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Faded rectangles blended into a software target's pixels directly give what SDL's fill gives,
// to the bit: across the view, reaching past it, cut by a clip of their own, over an image; and
// a small one, which SDL still fills, in between.
TEST(DrawListPainter, FadedRectanglesBlendedDirectlyGiveSdlsOwnPixels) {
    constexpr int kW = 90;
    constexpr int kH = 160;
    std::vector<uint8_t> noise(static_cast<size_t>(kW) * kH * 4);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 29 + (i >> 7));
    // Makes the picture fully opaque, so the fades above it are blended over known, varied
    // colours.
    for (size_t i = 3; i < noise.size(); i += 4) noise[i] = 255;
    Image picture = Image::FromRgba(kW, kH, noise);
    ViewMapping mapping = ViewMapping::Fit(kW, kH);
    DrawList list;
    DrawItem under;
    under.kind = DrawItem::Kind::Image;
    under.image = &picture;
    under.centre = {kW / 2.0f, kH / 2.0f};
    under.pixelWidth = kW;
    under.pixelHeight = kH;
    list.Add(under);
    auto faded = [&](Vector2 centre, int w, int h, Color c) {
        DrawItem item;
        item.kind = DrawItem::Kind::Rect;
        item.centre = centre;
        item.pixelWidth = w;
        item.pixelHeight = h;
        item.color = c;
        // The order is the length of the list at the moment of the call, so items stack in the
        // order they are added. Add each item before making the next, or two of them get the same
        // order.
        item.order = static_cast<int>(list.Items().size());
        return item;
    };
    list.Add(faded({45, 80}, kW, kH, {0.1f, 0.2f, 0.3f, 0.37f}));
    // Centred at x = 80 and 80 wide, it runs from 40 to 120 on a surface 90 wide.
    list.Add(faded({80, 30}, 80, 60, {1.0f, 1.0f, 1.0f, 0.5f}));  // past the right edge
    list.Add(faded({20, 60}, 12, 12, {0.3f, 1.0f, 0.0f, 0.6f}));  // a spark
    DrawItem clipped = faded({35, 115}, 70, 70, {0.9f, 0.0f, 0.4f, 0.81f});
    clipped.clipped = true;
    // The rectangle covers x 0 to 70 and y 80 to 150, so this small clip lies well inside it and
    // cuts it on all four sides.
    clipped.clip = {20, 110, 17, 23};
    list.Add(clipped);
    list.Add(faded({45, 80}, 40, 40, {0.0f, 0.0f, 0.0f, 0.0f}));  // alpha 0: nothing

    std::vector<std::vector<uint8_t>> frames;
    // The order matters below: frames[0] holds SDL's own fills and frames[1] the direct ones.
    for (bool direct : {false, true}) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        {
            TextureCache cache(renderer);
            SDL_Rect view{0, 0, kW, kH};
            SDL_RenderSetClipRect(renderer, &view);
            DrawListPainter painter(renderer, cache, mapping, direct ? surface : nullptr);
            // The list has six items; the one with alpha 0 is not counted.
            EXPECT_EQ(painter.Paint(list), 5) << direct;
            // Anything still queued in the renderer must reach the surface before its bytes are
            // read.
            SDL_RenderFlush(renderer);
            const auto* bytes = static_cast<const uint8_t*>(surface->pixels);
            // Copies the bytes out, as the surface is freed before the two frames are compared.
            frames.emplace_back(bytes, bytes + static_cast<size_t>(surface->pitch) * kH);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    EXPECT_TRUE(frames[0] == frames[1]);
    // And the fades did change the picture under them.
    EXPECT_FALSE(std::equal(noise.begin(), noise.begin() + 64, frames[1].begin()));
}
