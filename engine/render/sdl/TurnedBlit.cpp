#include "render/sdl/TurnedBlit.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <SDL.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/sdl/PixelBlend.h"

namespace engine {

namespace {

using namespace pixel_blend;

int64_t FloorDiv(int64_t n, int64_t d) {
    int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

// Narrows [x0, x1) to the x where lo <= a + b * x < hi.
void KeepWithin(int64_t a, int64_t b, int64_t lo, int64_t hi, int64_t& x0, int64_t& x1) {
    if (b == 0) {
        if (a < lo || a >= hi) x1 = x0;
    } else if (b > 0) {
        x0 = std::max(x0, CeilDiv(lo - a, b));
        x1 = std::min(x1, CeilDiv(hi - a, b));
    } else {
        x0 = std::max(x0, FloorDiv(a - hi, -b) + 1);
        x1 = std::min(x1, FloorDiv(a - lo, -b) + 1);
    }
}

// SDL's smooth sampling of its turned picture (SDL_rotate.c), at one pixel whose four texels
// lie inside the raster: bilinear in 16.16 fixed point, each channel cut to a byte as it goes.
// `top` holds the texels left and right in the upper row (the left one in the low half), `bottom`
// those below them.
inline uint32_t Sample(uint64_t top, uint64_t bottom, int ex, int ey) {
#if defined(__SSE2__)
    // Both rows at once in 16-bit lanes. A weight of 32768 or more is negative to the signed high
    // multiply, which then gives the product less the difference times 65536: it is added back.
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_set1_epi16(0xff);
    const __m128i four = _mm_set_epi64x(static_cast<long long>(bottom), static_cast<long long>(top));
    const __m128i paired = _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 1, 2, 0));  // left, below it, right, below
    const __m128i left = _mm_unpacklo_epi8(paired, zero);
    const __m128i right = _mm_unpackhi_epi8(paired, zero);
    const __m128i across = _mm_sub_epi16(right, left);
    __m128i part = _mm_mulhi_epi16(across, _mm_set1_epi16(static_cast<short>(ex)));
    part = _mm_add_epi16(part, _mm_and_si128(across, _mm_set1_epi16(ex >= 32768 ? -1 : 0)));
    const __m128i rows = _mm_and_si128(_mm_add_epi16(part, left), bytes);  // t1 low, t2 high
    const __m128i down = _mm_sub_epi16(_mm_srli_si128(rows, 8), rows);
    __m128i lower = _mm_mulhi_epi16(down, _mm_set1_epi16(static_cast<short>(ey)));
    lower = _mm_add_epi16(lower, _mm_and_si128(down, _mm_set1_epi16(ey >= 32768 ? -1 : 0)));
    const __m128i out = _mm_and_si128(_mm_add_epi16(lower, rows), bytes);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
#else
    const Lanes a = Widen(static_cast<uint32_t>(top));
    const Lanes b = Widen(static_cast<uint32_t>(top >> 32));
    const Lanes c = Widen(static_cast<uint32_t>(bottom));
    const Lanes d = Widen(static_cast<uint32_t>(bottom >> 32));
    const Lanes t1 = ((((b - a) * ex) >> 16) + a) & 0xff;
    const Lanes t2 = ((((d - c) * ex) >> 16) + c) & 0xff;
    return Narrow((((t2 - t1) * ey) >> 16) + t1);
#endif
}

// Where SDL puts its turned picture, and how it steps through the raster for it
// (SDLgfx_rotozoomSurfaceSizeTrig and transformSurfaceRGBA, with their very expressions, so the
// rounding is the same).
struct Turn {
    int x = 0;  // the turned picture's box, from the destination rectangle's corner
    int y = 0;
    int w = 0;
    int h = 0;
    int icos = 0;  // 16.16 steps through the raster per pixel across
    int isin = 0;
    int cx = 0;  // the middle, 16.16
    int cy = 0;
    double centreX = 0.0;
    double centreY = 0.0;
};

Turn TurnOf(int width, int height, double angle, float centreX, float centreY) {
    Turn t;
    t.centreX = centreX;
    t.centreY = centreY;
    const double radians = angle * (M_PI / 180.0);
    const double sine = std::sin(radians);
    const double cosine = std::cos(radians);
    double xs[4];
    double ys[4];
    const double corners[4][2] = {
        {0.5, 0.5}, {width - 0.5, 0.5}, {0.5, height - 0.5}, {width - 0.5, height - 0.5}};
    for (int i = 0; i < 4; ++i) {
        double sx = corners[i][0] - t.centreX;
        double sy = corners[i][1] - t.centreY;
        xs[i] = cosine * sx - sine * sy + t.centreX;
        ys[i] = sine * sx + cosine * sy + t.centreY;
    }
    const int minx = static_cast<int>(std::floor(std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]))));
    const int maxx = static_cast<int>(std::ceil(std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]))));
    const int miny = static_cast<int>(std::floor(std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]))));
    const int maxy = static_cast<int>(std::ceil(std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]))));
    t.x = minx;
    t.y = miny;
    t.w = maxx - minx;
    t.h = maxy - miny;
    // SDL turns the other way round, hence the sine's sign.
    t.isin = static_cast<int>(-sine * 65536.0);
    t.icos = static_cast<int>(cosine * 65536.0);
    t.cx = static_cast<int>(t.centreX * 65536.0);
    t.cy = static_cast<int>(t.centreY * 65536.0);
    return t;
}

}  // namespace

bool BlitTurnedArgb8888(const TurnedSource& source, SDL_Surface* target, const SDL_Rect& clip,
                        const SDL_FRect& where, double angle, bool flipX, bool flipY, uint8_t r, uint8_t g,
                        uint8_t b, uint8_t a) {
    if (!source.pixels || source.pitch < 4 * source.width || !target || !target->format || !target->pixels)
        return false;
    const Uint32 format = target->format->format;
    const bool keepsAlpha = format == SDL_PIXELFORMAT_ARGB8888;
    if (!keepsAlpha && format != SDL_PIXELFORMAT_RGB888) return false;
    // SDL's own handling of a rectangle or an angle out of every range is left to SDL.
    constexpr float kFar = 1e7f;
    if (!(std::fabs(where.x) < kFar && std::fabs(where.y) < kFar && std::fabs(where.w) < kFar &&
          std::fabs(where.h) < kFar && std::fabs(angle) < 1e7))
        return false;
    // SDL takes the rectangle in whole pixels, cut toward zero; its middle it takes as given.
    const int fx = static_cast<int>(where.x);
    const int fy = static_cast<int>(where.y);
    if (static_cast<int>(where.w) != source.width || static_cast<int>(where.h) != source.height ||
        source.width <= 0 || source.height <= 0)
        return false;
    // Whole quarter turns SDL copies pixel for pixel, by another path.
    if (static_cast<int>(angle / 90) == angle / 90) return false;

    const Turn t = TurnOf(source.width, source.height, angle, where.w / 2.0f, where.h / 2.0f);
    const int ox = fx + t.x;
    const int oy = fy + t.y;
    SDL_Rect area{0, 0, target->w, target->h};
    const SDL_Rect box{ox, oy, t.w, t.h};
    if (!SDL_IntersectRect(&area, &clip, &area) || !SDL_IntersectRect(&area, &box, &area)) return true;

    // Every pixel whose four texels lie in the raster is sampled, as SDL samples it: the raster's
    // last row and column only ever as the second of a pair.
    const int sw = source.width - 1;
    const int sh = source.height - 1;
    const int64_t one = 1 << 16;
    const int64_t xLo = flipX ? one : 0;
    const int64_t xHi = flipX ? int64_t{source.width} << 16 : int64_t{sw} << 16;
    const int64_t yLo = flipY ? one : 0;
    const int64_t yHi = flipY ? int64_t{source.height} << 16 : int64_t{sh} << 16;
    const int fpHalf = 1 << 15;
    const int step = source.pitch / 4;
    const auto* texels = static_cast<const uint32_t*>(source.pixels);

    const PixelBlend blend(r, g, b, a, keepsAlpha);

    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    // The turned picture is walked in tiles of kBand rows by kTile pixels: a row of the screen
    // runs aslant through the raster, through a cache line of each of its rows, and the next
    // row wants those lines again; a tile's share of the raster stays in the nearest cache.
    constexpr int kBand = 16;
    constexpr int kTile = 64;
    struct Span {
        int sdx0 = 0;
        int sdy0 = 0;
        int x0 = 0;
        int x1 = 0;
        uint32_t* row = nullptr;
    } spans[kBand];
    for (int band = area.y; band < area.y + area.h; band += kBand) {
        const int rows = std::min(kBand, area.y + area.h - band);
        int first = INT32_MAX;
        int last = INT32_MIN;
        for (int i = 0; i < rows; ++i) {
            const int y = band + i - oy;
            const double srcX = t.x + 0 + 0.5 - t.centreX;
            const double srcY = t.y + y + 0.5 - t.centreY;
            Span& sp = spans[i];
            sp.sdx0 = static_cast<int>((t.icos * srcX - t.isin * srcY) + t.cx - fpHalf);
            sp.sdy0 = static_cast<int>((t.isin * srcX + t.icos * srcY) + t.cy - fpHalf);
            int64_t x0 = area.x - ox;
            int64_t x1 = area.x + area.w - ox;
            KeepWithin(sp.sdx0, t.icos, xLo, xHi, x0, x1);
            KeepWithin(sp.sdy0, t.isin, yLo, yHi, x0, x1);
            sp.x0 = static_cast<int>(x0);
            sp.x1 = static_cast<int>(std::max(x0, x1));
            sp.row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                 static_cast<ptrdiff_t>(band + i) * target->pitch) +
                     ox;
            if (sp.x0 < sp.x1) {
                first = std::min(first, sp.x0);
                last = std::max(last, sp.x1);
            }
        }
        auto walk = [&]<bool FlipX, bool FlipY>() {
            constexpr uint64_t kAlphas = 0xff000000ff000000ull;
            for (int tile = first; tile < last; tile += kTile) {
                for (int i = 0; i < rows; ++i) {
                    const Span& sp = spans[i];
                    const int from = std::max(sp.x0, tile);
                    const int to = std::min(sp.x1, tile + kTile);
                    for (int x = from; x < to; ++x) {
                        const int sdx = sp.sdx0 + x * t.icos;
                        const int sdy = sp.sdy0 + x * t.isin;
                        int dx = sdx >> 16;
                        int dy = sdy >> 16;
                        if (FlipX) dx = sw - dx;
                        if (FlipY) dy = sh - dy;
                        assert(dx >= 0 && dy >= 0 && dx < sw && dy < sh);
                        const uint32_t* p = texels + static_cast<ptrdiff_t>(dy) * step + dx;
                        uint64_t top;
                        uint64_t bottom;
                        std::memcpy(&top, p, sizeof top);
                        std::memcpy(&bottom, p + step, sizeof bottom);
                        // All four clear: so is the sample, and blending it changes nothing.
                        if (((top | bottom) & kAlphas) == 0) continue;
                        // SDL swaps the texels of a mirrored picture, keeping its weights.
                        if (FlipX) {
                            top = (top << 32) | (top >> 32);
                            bottom = (bottom << 32) | (bottom >> 32);
                        }
                        if (FlipY) std::swap(top, bottom);
                        blend.Over(Sample(top, bottom, sdx & 0xffff, sdy & 0xffff), sp.row[x]);
                    }
                }
            }
        };
        if (flipX) {
            flipY ? walk.template operator()<true, true>() : walk.template operator()<true, false>();
        } else {
            flipY ? walk.template operator()<false, true>() : walk.template operator()<false, false>();
        }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return true;
}

}  // namespace engine
