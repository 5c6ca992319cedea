#include "engine/render/sdl/DrawListPainter.h"

#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/TextureCache.h"

using namespace engine;

// Which rasters reach the target without blending: only opaque ones drawn upright at full alpha.
TEST(DrawListPainter, OpaqueRastersAreCopiedWithoutBlendingUnlessFadedOrTurned) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        TextureCache cache(renderer);
        ViewMapping mapping = ViewMapping::Fit(36, 64);
        std::vector<uint8_t> solid(16 * 16 * 4, 255);
        std::vector<uint8_t> clearCorner = solid;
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
            EXPECT_EQ(DrawListPainter(renderer, cache, mapping).Paint(list), 1) << c.name;
            const TextureCache::Raster* raster = cache.Get(item);
            ASSERT_NE(raster, nullptr) << c.name;
            EXPECT_EQ(raster->opaque, c.image == &opaque) << c.name;
            SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
            ASSERT_EQ(SDL_GetTextureBlendMode(raster->texture, &mode), 0);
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
