#pragma once
#include <cstdint>
#include <cstring>

namespace engine {

// SDL's blending of one 32-bit ARGB pixel over another, as its software renderer blends a
// copied raster (the per-pixel alpha blit of a plain copy, the generated modulating blit of a
// tinted or faded one), to the bit. Shared by our own copies into the renderer's pixels.
namespace pixel_blend {

// One pixel's four bytes, each widened to a lane of its own: the same arithmetic on every
// channel at once, in memory order (blue, green, red, alpha for ARGB8888).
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

}  // namespace pixel_blend

class PixelBlend {
public:
    // The copy's tint and fade; `keepsAlpha`: the destination has an alpha channel (ARGB8888),
    // else its fourth byte is unused (XRGB8888).
    PixelBlend(uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool keepsAlpha)
        : modulated_(r != 255 || g != 255 || b != 255 || a != 255),
          kept_(keepsAlpha ? 0xffffffffu : 0x00ffffffu) {
        const bool tinted = r != 255 || g != 255 || b != 255;
        // In the order of the lanes; 255 leaves a channel as it is ((x * 255) / 255 is x).
        mod_ = pixel_blend::Lanes{tinted ? b : 255, tinted ? g : 255, tinted ? r : 255, a};
    }

    // `s` over `d`. A clear `s` changes nothing (SDL's modulating blit would still clear the
    // unused byte of an XRGB8888 pixel, which nothing shows).
    inline void Over(uint32_t s, uint32_t& d) const {
        using namespace pixel_blend;
        if (!modulated_) {
            // The plain copy's blit (SDL's MMX one): products shifted by 8, alpha over alpha as
            // a channel of 255; an opaque pixel is copied as it is.
            const uint32_t alpha = s >> 24;
            if (alpha == 0) return;
            if (alpha == 255) {
                d = s;
                return;
            }
            const int32_t sa = static_cast<int32_t>(alpha);
            const Lanes over = {sa, sa, sa, 255};
            d = Narrow(((Widen(s) * over) >> 8) + ((Widen(d) * (255 - sa)) >> 8));
            return;
        }
        // The tinted or faded copy's blit: each channel modulated, then premultiplied by the
        // alpha, then over the destination. A clear texel stays clear whatever the modulation.
        if ((s & kAlpha) == 0) return;
        const Lanes sv = Div255(Widen(s) * mod_);
        const int32_t alpha = sv[3];
        if (alpha == 0) return;
        const Lanes premultiplied = alpha < 255 ? Div255(sv * Lanes{alpha, alpha, alpha, 255}) : sv;
        d = Narrow(premultiplied + Div255((255 - alpha) * Widen(d))) & kept_;
    }

    bool Modulated() const { return modulated_; }

private:
    bool modulated_;
    uint32_t kept_;
    pixel_blend::Lanes mod_;
};

}  // namespace engine
