#include "render/sdl/TurnedBlit.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include <SDL.h>

namespace engine {

namespace {

// One pixel's four bytes, each widened to a lane of its own: the same arithmetic on every
// channel at once, in memory order (blue, green, red, alpha for ARGB8888 here).
typedef int32_t Lanes __attribute__((vector_size(16)));
typedef uint8_t Bytes __attribute__((vector_size(4)));

constexpr uint32_t kAlpha = 0xff000000u;

inline Lanes Widen(uint32_t pixel) {
    Bytes b;
    std::memcpy(&b, &pixel, sizeof b);
    return __builtin_convertvector(b, Lanes);
}

// Each lane cut to its low byte, as SDL stores a channel.
inline uint32_t Narrow(Lanes lanes) {
    Bytes b = __builtin_convertvector(lanes, Bytes);
    uint32_t pixel;
    std::memcpy(&pixel, &b, sizeof pixel);
    return pixel;
}

// SDL's x / 255, exact for every x below 65535 (its products are at most 255 * 255).
inline Lanes Div255(Lanes x) { return (x + 1 + (x >> 8)) >> 8; }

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
inline uint32_t Sample(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey) {
    const Lanes a = Widen(c00);
    const Lanes b = Widen(c01);
    const Lanes c = Widen(c10);
    const Lanes d = Widen(c11);
    const Lanes t1 = ((((b - a) * ex) >> 16) + a) & 0xff;
    const Lanes t2 = ((((d - c) * ex) >> 16) + c) & 0xff;
    return Narrow((((t2 - t1) * ey) >> 16) + t1);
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
    const double corners[4][2] = {{0.5, 0.5}, {width - 0.5, 0.5}, {0.5, height - 0.5}, {width - 0.5, height - 0.5}};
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

    const bool tinted = r != 255 || g != 255 || b != 255;
    const bool faded = a != 255;
    const bool modulated = tinted || faded;
    // In the order of the lanes; 255 leaves a channel as it is ((x * 255) / 255 is x).
    const Lanes mod = {tinted ? b : 255, tinted ? g : 255, tinted ? r : 255, faded ? a : 255};
    const uint32_t kept = keepsAlpha ? 0xffffffffu : 0x00ffffffu;

    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    for (int Y = area.y; Y < area.y + area.h; ++Y) {
        const int y = Y - oy;
        const double srcX = t.x + 0 + 0.5 - t.centreX;
        const double srcY = t.y + y + 0.5 - t.centreY;
        const int sdx0 = static_cast<int>((t.icos * srcX - t.isin * srcY) + t.cx - fpHalf);
        const int sdy0 = static_cast<int>((t.isin * srcX + t.icos * srcY) + t.cy - fpHalf);
        int64_t x0 = area.x - ox;
        int64_t x1 = area.x + area.w - ox;
        KeepWithin(sdx0, t.icos, xLo, xHi, x0, x1);
        KeepWithin(sdy0, t.isin, yLo, yHi, x0, x1);
        if (x0 >= x1) continue;
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                static_cast<ptrdiff_t>(Y) * target->pitch) +
                    ox;
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
            const int sdx = sdx0 + x * t.icos;
            const int sdy = sdy0 + x * t.isin;
            int dx = sdx >> 16;
            int dy = sdy >> 16;
            if (flipX) dx = sw - dx;
            if (flipY) dy = sh - dy;
            assert(dx >= 0 && dy >= 0 && dx < sw && dy < sh);
            const uint32_t* p = texels + static_cast<ptrdiff_t>(dy) * step + dx;
            uint32_t c00 = p[0];
            uint32_t c01 = p[1];
            uint32_t c10 = p[step];
            uint32_t c11 = p[step + 1];
            // All four clear: so is the sample, and blending it changes nothing.
            if (((c00 | c01 | c10 | c11) & kAlpha) == 0) continue;
            if (flipX) {
                std::swap(c00, c01);
                std::swap(c10, c11);
            }
            if (flipY) {
                std::swap(c00, c10);
                std::swap(c01, c11);
            }
            const uint32_t s =
                (c00 == c01 && c00 == c10 && c00 == c11) ? c00 : Sample(c00, c01, c10, c11, sdx & 0xffff, sdy & 0xffff);
            uint32_t& d = row[x];
            if (!modulated) {
                // SDL's blend of a plain turned copy (its MMX per-pixel alpha blit): products
                // shifted by 8, alpha over alpha as a channel of 255.
                const uint32_t alpha = s >> 24;
                if (alpha == 0) continue;
                if (alpha == 255) {
                    d = s;
                    continue;
                }
                const Lanes sa = {int32_t(alpha), int32_t(alpha), int32_t(alpha), 255};
                const Lanes keep = Lanes{} + int32_t(255 - alpha);
                d = Narrow(((Widen(s) * sa) >> 8) + ((Widen(d) * keep) >> 8));
                continue;
            }
            // SDL's blend of a tinted or faded copy (its generated modulating blit): each
            // channel modulated, then premultiplied by the alpha, then over the destination.
            const Lanes sv = Div255(Widen(s) * mod);
            const int32_t alpha = sv[3];
            if (alpha == 0) continue;
            const Lanes premultiplied = alpha < 255 ? Div255(sv * Lanes{alpha, alpha, alpha, 255}) : sv;
            d = Narrow(premultiplied + Div255((Lanes{} + (255 - alpha)) * Widen(d))) & kept;
        }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return true;
}

}  // namespace engine
