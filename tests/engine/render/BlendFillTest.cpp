/*
 * Holds BlendFillArgb8888 to the result of SDL's software renderer, by making the same fill on two
 * surfaces that start out identical and comparing them byte for byte after each one. Noisy is
 * deterministic, so two calls with one format give equal surfaces. The fills pile up, each
 * blending over what the last one left, so the two must stay in step throughout. A last test
 * checks that the function returns false for a format it does not handle and for a null surface.
 */
#include "render/sdl/BlendFill.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// 67 x 64 pixels (a width that leaves pixels over after each four), every channel value in every
// channel somewhere.
SDL_Surface* Noisy(Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 67, 64, 32, format);
    if (!s) return nullptr;
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        // A step of one pixel adds 148 and a step of one row 188 (mod 256), both multiples of 4,
        // so on their own a channel would hold just 64 values. The y >> 2 adds 1 every four rows
        // and brings in the rest.
        for (int i = 0; i < s->w * 4; ++i) row[i] = static_cast<uint8_t>((y * 67 * 4 + i) * 37 + (y >> 2));
    }
    return s;
}

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y) {
        // Goes row by row and compares the visible bytes alone, since what lies between the width
        // and the pitch is not picture. Both surfaces must have the same size.
        if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<const uint8_t*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0)
            return false;
    }
    return true;
}

}  // namespace

// On a headless target's ARGB8888 and on a window's XRGB8888 (its unused byte included).
class BlendFillOn : public ::testing::TestWithParam<Uint32> {};

TEST_P(BlendFillOn, GivesSdlsOwnBlendedFillToTheBitForEveryAlphaAndColour) {
    SDL_Surface* ours = Noisy(GetParam());
    SDL_Surface* sdls = Noisy(GetParam());
    ASSERT_TRUE(ours && sdls);
    ASSERT_TRUE(SamePixels(ours, sdls));
    // SDL's own: its software renderer on the other copy, as the painter draws a faded rectangle.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdls);
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const uint8_t colours[][3] = {{0, 0, 0}, {255, 255, 255}, {20, 40, 60}, {255, 0, 128}, {7, 201, 99}};
    // Over the surface's edges and part of it: only what both cover changes.
    const SDL_Rect rects[] = {{-5, -5, 100, 100}, {3, 7, 41, 29}};
    int fills = 0;
    for (int a = 1; a < 255; ++a) {
        for (const auto& c : colours) {
            // Odd alphas fill the inner rectangle and even ones the whole surface, so both the
            // clipped and the unclipped case run through the range of alpha.
            const SDL_Rect& rect = rects[a % 2];
            ASSERT_TRUE(BlendFillArgb8888(ours, rect, c[0], c[1], c[2], static_cast<uint8_t>(a)));
            SDL_SetRenderDrawColor(renderer, c[0], c[1], c[2], static_cast<uint8_t>(a));
            ASSERT_EQ(SDL_RenderFillRect(renderer, &rect), 0);
            // SDL may queue draw commands, so the fill must be carried out before the pixels are
            // compared.
            SDL_RenderFlush(renderer);
            ASSERT_TRUE(SamePixels(ours, sdls))
                << "alpha " << a << ", colour " << int(c[0]) << " " << int(c[1]) << " " << int(c[2]);
            ++fills;
        }
    }
    // Guards the loops themselves: alphas 1 to 254 times five colours is 1270 fills.
    EXPECT_EQ(fills, 254 * 5);
    // The renderer draws into sdls, so it goes before the surface does.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
}

INSTANTIATE_TEST_SUITE_P(BlendFill, BlendFillOn,
                         ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888),
                         [](const ::testing::TestParamInfo<Uint32>& info) {
                             // GoogleTest takes letters, digits and underscores in these names,
                             // and they must differ from each other.
                             return std::string(info.param == SDL_PIXELFORMAT_ARGB8888 ? "Argb8888"
                                                                                       : "Xrgb8888");
                         });

TEST(BlendFill, LeavesOtherFormatsToSdl) {
    SDL_Surface* other = Noisy(SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(other, nullptr);
    SDL_Surface* before = Noisy(SDL_PIXELFORMAT_ABGR8888);
    EXPECT_FALSE(BlendFillArgb8888(other, {0, 0, 10, 10}, 1, 2, 3, 100));
    // A refusal must leave the pixels untouched, so that the caller can still have SDL make the
    // fill.
    EXPECT_TRUE(SamePixels(other, before));
    EXPECT_FALSE(BlendFillArgb8888(nullptr, {0, 0, 10, 10}, 1, 2, 3, 100));
    SDL_FreeSurface(other);
    SDL_FreeSurface(before);
}
