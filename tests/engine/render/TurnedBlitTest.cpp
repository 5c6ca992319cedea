/*
 * Compares the engine's own blits with SDL's software renderer, pixel by pixel. Each comparison
 * takes a patterned raster and two equal grounds, lets SDL draw on one and the blit on the other
 * with the same place, clip, tint and fade, and counts the pixels that differ. The patterns depend
 * on coordinates alone, so both grounds start with the same bytes. SDL's drawing must be flushed
 * before the count, and a third, untouched ground shows that something was drawn. Inputs a blit
 * does not take must make it return false.
 */
#include "render/sdl/TurnedBlit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "render/sdl/UprightBlit.h"

using namespace engine;

namespace {

// Repeatable noise: the cast keeps the low 8 bits, and the salt gives each channel its own
// pattern. Noise(0, 0, 1) is 29 * 37 = 1073, which leaves 49; one pixel to the right it is 102 *
// 37 = 3774, which leaves 190.
uint8_t Noise(int x, int y, int salt) {
    return static_cast<uint8_t>((x * 73 + y * 151 + salt * 29) * 37 + (y >> 1));
}

// A raster as the game's are: opaque inside, clear round it, soft edges between, and colour left
// in some clear pixels (which blending must not show).
SDL_Surface* Raster(int w, int h) {
    // The caller frees the surface; null means that SDL could not make it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        // pitch counts bytes and may be more than 4 * w, so the row is found in bytes before the
        // cast to pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // Distance to the nearest side, 0 on the outermost pixels.
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            // From the side inwards alpha goes 0 or 90, then 60, then 120, then 255. A 3x2 raster
            // has edge 0 throughout, so it is all border.
            uint32_t alpha = edge >= 3 ? 255u : edge == 0 ? ((x + y) % 3 == 0 ? 0u : 90u) : 60u * edge;
            // Overrides the border rule too: the top left pixel always matches and gets Noise(0,
            // 0, 5) = 5365, which leaves 245.
            if ((x * 7 + y * 3) % 23 == 0) alpha = Noise(x, y, 5);  // every alpha somewhere
            row[x] = (alpha << 24) | (uint32_t{Noise(x, y, 1)} << 16) | (uint32_t{Noise(x, y, 2)} << 8) |
                     Noise(x, y, 3);
        }
    }
    return s;
}

// What lies under the copy: every channel value somewhere, alpha included.
SDL_Surface* Ground(Uint32 format) {
    // The clips and places in the tests are laid out for this 160 by 120 size, so a change here
    // must be carried over to them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, format);
    if (!s) return nullptr;
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        // Fills bytes and not pixels, so the unused byte of a format without alpha holds noise as
        // well; Differences masks it out.
        for (int i = 0; i < s->w * 4; ++i) row[i] = Noise(i, y, 9);
    }
    return s;
}

// Pixels that differ, the unused byte of a format without alpha aside.
int Differences(const SDL_Surface* a, const SDL_Surface* b, std::string& first) {
    // The mask and the bounds come from a alone, so b must have the same format and at least the
    // same size.
    const uint32_t shown = a->format->Amask ? 0xffffffffu : 0x00ffffffu;
    int n = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            uint32_t pa;
            uint32_t pb;
            // Copying the four bytes reads the pixel without any demand on the alignment or type
            // of the buffer.
            std::memcpy(&pa, static_cast<const uint8_t*>(a->pixels) + y * a->pitch + 4 * x, 4);
            std::memcpy(&pb, static_cast<const uint8_t*>(b->pixels) + y * b->pitch + 4 * x, 4);
            if ((pa & shown) != (pb & shown)) {
                // Only the first difference is described, and first is left alone when there is
                // none. The wording expects our surface as a and SDL's as b.
                if (n == 0) {
                    std::ostringstream o;
                    o << "at " << x << "," << y << " ours " << std::hex << pa << " SDL's " << pb;
                    first = o.str();
                }
                ++n;
            }
        }
    }
    return n;
}

// w and h size both the raster and the rectangle it is drawn in, so no case scales. r, g, b tint
// and a fades; 255 leaves a channel as it is.
struct Case {
    int w;
    int h;
    double angle;  // clockwise, as SDL takes it
    bool flipX;
    bool flipY;
    uint8_t r, g, b, a;
};

// Lets a failed check name its case. The casts to int matter, as a uint8_t would be printed as a
// character.
std::ostream& operator<<(std::ostream& o, const Case& c) {
    return o << c.w << "x" << c.h << " at " << c.angle << (c.flipX ? " flipped across" : "")
             << (c.flipY ? " flipped up" : "") << " tint " << int(c.r) << "," << int(c.g) << "," << int(c.b)
             << " alpha " << int(c.a);
}

}  // namespace

// The painter's turned copies go through our blit instead of SDL_RenderCopyExF: on both formats a
// window or a headless target draws in, its pixels must be SDL's to the bit (the bound is zero),
// for every angle, size, mirroring, tint and fade, placed on fractions of a pixel, over the
// target's edges and cut by a clip.
TEST(TurnedBlit, GivesSdlsOwnTurnedCopyToTheBit) {
    // No angle here is a multiple of 90, since the blit leaves those to SDL; 89.99 and 0.01 lie
    // just beside them.
    const Case cases[] = {
        {40, 40, 17.0, false, false, 255, 255, 255, 255}, {40, 40, -33.5, false, false, 255, 255, 255, 255},
        {61, 23, 45.0, false, false, 255, 255, 255, 255}, {23, 61, 135.25, false, false, 255, 255, 255, 255},
        {64, 96, 200.0, true, false, 255, 255, 255, 255}, {64, 96, 301.7, false, true, 255, 255, 255, 255},
        {37, 50, 89.99, true, true, 255, 255, 255, 255},  {37, 50, 0.01, false, false, 255, 255, 255, 255},
        {50, 37, 359.5, true, false, 255, 255, 255, 128}, {50, 37, 12.0, false, false, 200, 120, 40, 255},
        {90, 90, 271.3, false, true, 90, 255, 255, 17},   {90, 90, 63.0, false, false, 255, 255, 255, 254},
        {3, 2, 30.0, false, false, 255, 255, 255, 255},   {2, 3, 30.0, true, true, 255, 255, 255, 200},
        {120, 16, 7.5, false, false, 255, 255, 255, 255}, {16, 120, -100.0, true, false, 255, 255, 255, 255},
    };
    const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};
    // Fractions of a pixel, a corner past the target's edges, and a clip that cuts.
    const float places[][2] = {{80.0f, 60.0f}, {80.37f, 59.61f}, {3.5f, -4.25f}, {150.9f, 112.2f}};
    const SDL_Rect clips[] = {{0, 0, 160, 120}, {70, 50, 33, 21}};
    int compared = 0;
    for (const Case& c : cases) {
        SDL_Surface* raster = Raster(c.w, c.h);
        ASSERT_NE(raster, nullptr);
        for (Uint32 format : formats) {
            for (int p = 0; p < 4; ++p) {
                // Places 1 and 3 use the small clip, except for the rasters 3 and 2 pixels wide,
                // which keep the whole target.
                const SDL_Rect& clip = clips[p % 2 == 1 && c.w > 10 ? 1 : 0];
                // places holds the centre of the copy: a 40x40 raster at (80.37, 59.61) gets its
                // corner at (60.37, 39.61).
                const SDL_FRect where{places[p][0] - 0.5f * c.w, places[p][1] - 0.5f * c.h, float(c.w),
                                      float(c.h)};
                SDL_Surface* sdls = Ground(format);
                SDL_Surface* ours = Ground(format);
                ASSERT_TRUE(sdls && ours);
                // The software renderer draws straight into sdls, so the result can be read from
                // the surface without a copy back.
                SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdls);
                ASSERT_NE(renderer, nullptr);
                SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                         SDL_TEXTUREACCESS_STREAMING, c.w, c.h);
                ASSERT_NE(texture, nullptr);
                ASSERT_EQ(SDL_UpdateTexture(texture, nullptr, raster->pixels, raster->pitch), 0);
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                // The blit has to reproduce linear filtering; with another scale mode SDL would
                // pick other pixels for a turned copy.
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
                SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(texture, c.a);
                SDL_RenderSetClipRect(renderer, &clip);
                const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
                // Without a given centre SDL turns the copy about the middle of where, so the
                // point from places stays put.
                ASSERT_EQ(SDL_RenderCopyExF(renderer, texture, nullptr, &where, c.angle, nullptr,
                                            static_cast<SDL_RendererFlip>(flip)),
                          0);
                // SDL may queue draw commands; without the flush sdls could still be the bare
                // ground when it is compared.
                SDL_RenderFlush(renderer);
                // Points into the raster's pixels, so the raster is freed only after the last
                // format and place.
                const TurnedSource source{raster->pixels, c.w, c.h, raster->pitch};
                ASSERT_TRUE(BlitTurnedArgb8888(source, ours, clip, where, c.angle, c.flipX, c.flipY, c.r, c.g,
                                               c.b, c.a))
                    << c;
                std::string first;
                EXPECT_EQ(Differences(ours, sdls, first), 0)
                    << c << " at " << where.x << "," << where.y << " format "
                    << SDL_GetPixelFormatName(format) << ": first " << first;
                // The copy did draw: a test of two untouched grounds would prove nothing.
                SDL_Surface* untouched = Ground(format);
                std::string ignored;
                // Place 0 is the middle of the target under the full clip, where each case must
                // leave a mark; elsewhere the clip may cut the whole copy away.
                if (p == 0) {
                    EXPECT_GT(Differences(ours, untouched, ignored), 0) << c;
                }
                SDL_FreeSurface(untouched);
                // Freed from the dependent end: the texture belongs to the renderer, and the
                // renderer draws into sdls.
                SDL_DestroyTexture(texture);
                SDL_DestroyRenderer(renderer);
                SDL_FreeSurface(sdls);
                SDL_FreeSurface(ours);
                ++compared;
            }
        }
        SDL_FreeSurface(raster);
    }
    // 16 cases, 2 formats and 4 places make 128; a case added above needs the first factor raised.
    EXPECT_EQ(compared, 16 * 2 * 4);
}

// Where SDL takes another path, the blit draws nothing and says so, and the painter asks SDL.
TEST(TurnedBlit, LeavesOtherPathsToSdl) {
    SDL_Surface* raster = Raster(20, 30);
    ASSERT_NE(raster, nullptr);
    const TurnedSource source{raster->pixels, 20, 30, raster->pitch};
    const SDL_Rect all{0, 0, 160, 120};
    // Each entry departs in one respect from a copy the blit would take: the scaled one is 40 wide
    // for a raster 20 wide, the rest keep 20x30.
    struct Refusal {
        const char* why;
        Uint32 format;
        SDL_FRect where;
        double angle;
    } refusals[] = {
        {"a quarter turn", SDL_PIXELFORMAT_ARGB8888, {10, 10, 20, 30}, 90.0},
        {"no turn, mirrored", SDL_PIXELFORMAT_ARGB8888, {10, 10, 20, 30}, 0.0},
        {"a half turn the other way", SDL_PIXELFORMAT_ARGB8888, {10, 10, 20, 30}, -180.0},
        {"scaled", SDL_PIXELFORMAT_ARGB8888, {10, 10, 40, 30}, 30.0},
        {"another format", SDL_PIXELFORMAT_ABGR8888, {10, 10, 20, 30}, 30.0},
        {"no end to the angle", SDL_PIXELFORMAT_ARGB8888, {10, 10, 20, 30}, 1e300},
    };
    for (const Refusal& r : refusals) {
        SDL_Surface* ground = Ground(r.format);
        SDL_Surface* before = Ground(r.format);
        // flipX is set for every entry, so the one at angle 0 is a mirrored copy without a turn.
        EXPECT_FALSE(
            BlitTurnedArgb8888(source, ground, all, r.where, r.angle, true, false, 255, 255, 255, 255))
            << r.why;
        std::string first;
        // A refusal must come before the first pixel is written, or SDL would then blend over a
        // half drawn copy.
        EXPECT_EQ(Differences(ground, before, first), 0) << r.why;
        SDL_FreeSurface(ground);
        SDL_FreeSurface(before);
    }
    // A null target is refused as well, with arguments that are otherwise acceptable.
    EXPECT_FALSE(
        BlitTurnedArgb8888(source, nullptr, all, {10, 10, 20, 30}, 30.0, false, false, 255, 255, 255, 255));
    SDL_FreeSurface(raster);
}

// An upright blended copy at the raster's own size (the backdrop, a panel, a line of text, an
// icon) goes through our blit instead of SDL_RenderCopy: SDL's pixels to the bit on both
// formats, tinted or faded or neither, over the target's edges and cut by a clip.
TEST(UprightBlit, GivesSdlsOwnBlendedCopyToTheBit) {
    // x and y are whole pixels, the corner and not the centre. The 200x150 raster at (-20, -15)
    // reaches to (180, 135) and so hangs over all four edges.
    struct Upright {
        int w;
        int h;
        int x;
        int y;
        uint8_t r, g, b, a;
    } cases[] = {
        {40, 40, 60, 40, 255, 255, 255, 255},  {160, 120, 0, 0, 255, 255, 255, 255},
        {61, 23, -20, -7, 255, 255, 255, 255}, {23, 61, 150, 100, 255, 255, 255, 128},
        {90, 90, 35, 15, 200, 120, 40, 255},   {90, 90, 35, 15, 90, 255, 255, 17},
        {3, 2, 10, 10, 255, 255, 255, 255},    {200, 150, -20, -15, 255, 255, 255, 254},
    };
    const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};
    const SDL_Rect clips[] = {{0, 0, 160, 120}, {50, 30, 41, 37}};
    int compared = 0;
    for (const Upright& c : cases) {
        SDL_Surface* raster = Raster(c.w, c.h);
        ASSERT_NE(raster, nullptr);
        for (Uint32 format : formats) {
            for (const SDL_Rect& clip : clips) {
                SDL_Surface* sdls = Ground(format);
                SDL_Surface* ours = Ground(format);
                ASSERT_TRUE(sdls && ours);
                SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdls);
                ASSERT_NE(renderer, nullptr);
                SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                         SDL_TEXTUREACCESS_STREAMING, c.w, c.h);
                ASSERT_NE(texture, nullptr);
                ASSERT_EQ(SDL_UpdateTexture(texture, nullptr, raster->pixels, raster->pitch), 0);
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(texture, c.a);
                SDL_RenderSetClipRect(renderer, &clip);
                // The same size as the texture, so nothing is scaled and no scale mode needs
                // setting.
                const SDL_Rect at{c.x, c.y, c.w, c.h};
                ASSERT_EQ(SDL_RenderCopy(renderer, texture, nullptr, &at), 0);
                SDL_RenderFlush(renderer);
                const TurnedSource source{raster->pixels, c.w, c.h, raster->pitch};
                ASSERT_TRUE(BlitUprightArgb8888(source, ours, clip, c.x, c.y, c.r, c.g, c.b, c.a));
                std::string first;
                EXPECT_EQ(Differences(ours, sdls, first), 0)
                    << c.w << "x" << c.h << " at " << c.x << "," << c.y << " tint " << int(c.r) << ","
                    << int(c.g) << "," << int(c.b) << " alpha " << int(c.a) << " format "
                    << SDL_GetPixelFormatName(format) << ": first " << first;
                // The copy did draw, where nothing clips it away.
                if (clip.w == 160) {
                    SDL_Surface* untouched = Ground(format);
                    std::string ignored;
                    EXPECT_GT(Differences(ours, untouched, ignored), 0);
                    SDL_FreeSurface(untouched);
                }
                SDL_DestroyTexture(texture);
                SDL_DestroyRenderer(renderer);
                SDL_FreeSurface(sdls);
                SDL_FreeSurface(ours);
                ++compared;
            }
        }
        SDL_FreeSurface(raster);
    }
    // 8 cases, 2 formats and 2 clips make 32 comparisons.
    EXPECT_EQ(compared, 8 * 2 * 2);
    // A target with its channels in another order must be refused, though size, place and clip
    // would all do.
    SDL_Surface* other = Ground(SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* raster = Raster(10, 10);
    EXPECT_FALSE(BlitUprightArgb8888({raster->pixels, 10, 10, raster->pitch}, other, {0, 0, 160, 120}, 5, 5,
                                     255, 255, 255, 255));
    SDL_FreeSurface(raster);
    SDL_FreeSurface(other);
}
