#include "render/sdl/PixelRead.h"

#include <cstdint>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

// The renderer reads a frame's pixels (a screenshot, the picture of a lost throw) from its
// surface itself: the bytes SDL_RenderReadPixels gives for RGBA32, on a headless target's
// ARGB8888 and a window's XRGB8888, for the whole surface and parts of it; with every alpha 255
// when read for a picture without alpha.
TEST(PixelRead, GivesSdlsOwnRgbaBytes) {
    const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};
    const SDL_Rect areas[] = {{0, 0, 37, 23}, {5, 3, 11, 17}, {36, 22, 1, 1}};
    for (Uint32 format : formats) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, format);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < s->h; ++y) {
            auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int i = 0; i < s->w * 4; ++i) row[i] = static_cast<uint8_t>((y * 151 + i) * 37 + (i >> 3));
        }
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(s);
        ASSERT_NE(renderer, nullptr);
        for (const SDL_Rect& area : areas) {
            std::vector<uint8_t> sdls(static_cast<size_t>(area.w) * area.h * 4);
            ASSERT_EQ(SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, sdls.data(), area.w * 4),
                      0);
            // Read as it is, and as a picture without alpha keeps it.
            for (bool opaque : {false, true}) {
                std::vector<uint8_t> ours(sdls.size(), 0x5a);
                std::vector<uint8_t> expected = sdls;
                for (size_t i = 3; opaque && i < expected.size(); i += 4) expected[i] = 255;
                ASSERT_TRUE(ReadRgba32(s, area, ours.data(), opaque));
                EXPECT_EQ(ours, expected) << SDL_GetPixelFormatName(format) << " " << area.x << "," << area.y
                                          << " " << area.w << "x" << area.h << (opaque ? " opaque" : "");
            }
        }
        // Past the surface's edge, or of another format: SDL's to read.
        std::vector<uint8_t> out(64 * 64 * 4);
        EXPECT_FALSE(ReadRgba32(s, {30, 0, 8, 4}, out.data()));
        EXPECT_FALSE(ReadRgba32(s, {-1, 0, 4, 4}, out.data()));
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(s);
    }
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    std::vector<uint8_t> out(64);
    EXPECT_FALSE(ReadRgba32(other, {0, 0, 4, 4}, out.data()));
    SDL_FreeSurface(other);
}
