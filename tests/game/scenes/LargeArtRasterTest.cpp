#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/render/HeadlessCanvas.h"

#include "render/SvgInfo.h"
#include "support/SdlAllocationFill.h"

using namespace engine;
namespace fs = std::filesystem;

// The large pictures (the backdrop, the panels, the stand-in adverts), drawn by the engine at the
// sizes a phone shows them, against SDL_image's own raster of the same file. SDL_image's SVG
// rasteriser reads some memory it never wrote when it strokes a dash pattern whose last dash ends
// on a curve; in a fresh process that memory is zero and the picture looks right, but in the
// game it holds what earlier pictures left there and the stroke turns into bands across the whole
// picture. So the reference is made on zeroed memory and the engine draws on memory full of
// leftover numbers: a picture that depends on what it never wrote differs between the two.
namespace {

const fs::path kArt = fs::path(WHIRLWOOD_SOURCE_DIR) / "assets" / "art";

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface Rasterise(const std::string& svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    Surface rgba(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(raw);
    return rgba;
}

// The reference pixel laid over the canvas's background, as the engine blends it.
Rgba Over(const Surface& s, int x, int y, Rgba under) {
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    auto mix = [&](int top, int bottom) {
        return static_cast<int>(std::lround((top * p[3] + bottom * (255 - p[3])) / 255.0));
    };
    return {mix(p[0], under.r), mix(p[1], under.g), mix(p[2], under.b), 255};
}

struct Case {
    std::string picture;
    int width;
    int height;
};

// Where each is drawn: the advert and the backdrop fill a phone's view, the leaderboard's card
// and the shop's frame are most of it, and the banner spans the bottom edge.
const std::vector<Case> kCases = {
    {"advert_full", 603, 1072}, {"advert_full", 720, 1280},  {"background", 720, 1280},
    {"panel", 560, 700},        {"shop_frame", 330, 440},    {"shop_frame", 540, 720},
    {"advert_banner", 333, 52}, {"advert_banner", 640, 100},
};

// Numbers such as a stroke's own coordinates leave behind, on both sides of the picture.
const std::vector<float> kLeftovers = {1000.0f, -250.0f};

}  // namespace

TEST(LargeArtRaster, EngineDrawsWhatSdlImageRasterisesWhateverTheHeapHeld) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.picture + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
        auto svg = SvgInfo::ReadFile(kArt / (c.picture + ".svg"));
        ASSERT_TRUE(svg.has_value());
        Surface reference;
        {
            SdlAllocationFill fresh(0.0f);
            reference = Rasterise(*svg, c.width, c.height);
        }
        ASSERT_NE(reference, nullptr);
        ASSERT_EQ(reference->w, c.width);
        ASSERT_EQ(reference->h, c.height);
        for (float leftover : kLeftovers) {
            SCOPED_TRACE("memory holding " + std::to_string(leftover));
            // 128 pixels to the unit, the origin at the view's centre pixel (360, 640).
            HeadlessCanvas canvas;
            canvas.WriteSvg(c.picture, *svg);
            canvas.AddSprite("picture", c.picture, {0.0f, 0.0f}, {c.width / 128.0f, c.height / 128.0f});
            {
                SdlAllocationFill reused(leftover);
                canvas.Draw();
            }
            ASSERT_EQ(canvas.width, 720);
            const int left = static_cast<int>(std::lround(360.0 - 0.5 * c.width));
            const int top = static_cast<int>(std::lround(640.0 - 0.5 * c.height));
            // A pixel or two of rounding apart is the same picture; a stroke gone astray is not.
            int off = 0;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    Rgba want = Over(reference, x, y, HeadlessCanvas::kBackground);
                    off += Near(canvas.At(left + x, top + y), want, 6) ? 0 : 1;
                }
            }
            EXPECT_LE(off, c.width * c.height / 2000) << off << " pixels differ";
        }
    }
}
