#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "render/SvgInfo.h"
#include "support/ArtRaster.h"

using engine::SvgInfo;
using namespace art_raster;
namespace fs = std::filesystem;

// The screens' pictures (buttons, panels, badges, the title and the stand-in adverts), checked as the
// renderer will see them: through SDL_image's SVG rasteriser, at a phone's smallest and largest sizes.
namespace {

const std::vector<std::string> kRoundButtons = {
    "button_play",  "button_restart",     "button_share",     "button_shop",       "button_settings",
    "button_back",  "button_sound_on",    "button_sound_off", "button_music_on",   "button_music_off",
    "button_rate",  "button_leaderboard", "button_gift",      "button_free_coins", "button_revive",
    "button_close", "button_unlock",      "button_select",
};

struct Shape {
    std::string name;
    float aspect;  // width over height
};

std::vector<Shape> ScreenPictures() {
    std::vector<Shape> shapes = {
        {"button_skip", 3.0f},         {"panel", 4.0f / 5.0f}, {"panel_strip", 6.0f},
        {"revive_ring", 1.0f},         {"revive_badge", 1.0f}, {"knife_icon", 1.0f / 2.0f},
        {"coin_icon", 1.0f},           {"boss_banner", 5.0f},  {"shop_entry", 1.0f},
        {"shop_frame", 3.0f / 4.0f},   {"title", 1.0f},        {"advert_banner", 6.4f},
        {"advert_full", 9.0f / 16.0f},
    };
    for (const auto& b : kRoundButtons) shapes.push_back({b, 1.0f});
    return shapes;
}

double Luminance(const uint8_t* p) { return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]; }

// Rasterised with its longer side `side` pixels long. The rasteriser keeps the picture's shape inside
// the box it is given, so the shorter side is rounded up, never down.
Surface RasteriseLongSide(const std::string& name, float aspect, int side) {
    int w = aspect >= 1.0f ? side : static_cast<int>(std::ceil(side * aspect));
    int h = aspect >= 1.0f ? static_cast<int>(std::ceil(side / aspect)) : side;
    return Rasterise(name, w, h);
}

// Pixels, of all, where two same-sized pictures clearly differ.
double ShareThatDiffers(const Surface& a, const Surface& b) {
    int differ = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const uint8_t* p = Pixel(a, x, y);
            const uint8_t* q = Pixel(b, x, y);
            int most = 0;
            for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(p[c] - q[c]));
            differ += most > 48 ? 1 : 0;
        }
    }
    return static_cast<double>(differ) / (a->w * a->h);
}

}  // namespace

TEST(ScreenArt, EveryPictureIsThereWithItsShape) {
    for (const Shape& s : ScreenPictures()) {
        SCOPED_TRACE(s.name);
        auto text = SvgInfo::ReadFile(kArt / (s.name + ".svg"));
        ASSERT_TRUE(text.has_value());
        auto size = SvgInfo::NaturalSize(*text);
        ASSERT_TRUE(size.has_value());
        EXPECT_NEAR(size->x / size->y, s.aspect, 0.01f);
        // The engine writes every word; a picture holding letters would fight it.
        EXPECT_EQ(text->find("<text"), std::string::npos);
    }
}

TEST(ScreenArt, EveryPictureRasterisesAtTheSmallestAndLargestSizes) {
    for (const Shape& s : ScreenPictures()) {
        for (int side : {48, 512}) {
            SCOPED_TRACE(s.name + " at " + std::to_string(side));
            Surface pic = RasteriseLongSide(s.name, s.aspect, side);
            ASSERT_NE(pic, nullptr) << IMG_GetError();
            EXPECT_NEAR(std::max(pic->w, pic->h), side, 1);
            int opaque = 0;
            for (int y = 0; y < pic->h; ++y) {
                for (int x = 0; x < pic->w; ++x) opaque += Alpha(pic, x, y) > 128 ? 1 : 0;
            }
            EXPECT_GT(opaque, pic->w * pic->h / 4) << "hardly anything drawn";
        }
    }
}

TEST(ScreenArt, RoundButtonsAreRoundWithAnIconOnTheirFace) {
    constexpr int kSize = 96;
    constexpr double kCentre = kSize / 2.0;
    for (const auto& name : kRoundButtons) {
        SCOPED_TRACE(name);
        Surface s = Rasterise(name, kSize, kSize);
        ASSERT_NE(s, nullptr);
        for (auto [x, y] : {std::pair{2, 2}, {kSize - 3, 2}, {2, kSize - 3}}) EXPECT_EQ(Alpha(s, x, y), 0);
        int face = 0;
        int icon = 0;
        int holes = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                double r = std::hypot(x + 0.5 - kCentre, y + 0.5 - kCentre) / kCentre;
                const uint8_t* p = Pixel(s, x, y);
                holes += r < 0.9 && p[3] < 255 ? 1 : 0;
                if (r >= 0.68) continue;
                ++face;
                // The face is a mid orange; the glyph on it is cream or gold.
                icon += Luminance(p) > 185 ? 1 : 0;
            }
        }
        EXPECT_EQ(holes, 0) << "a solid face";
        EXPECT_GT(icon, face / 8) << "no glyph to read";
        EXPECT_LT(icon, face * 3 / 4) << "no face left round the glyph";
    }
}

TEST(ScreenArt, EveryButtonShowsItsOwnIcon) {
    // Small, as on the phone: switches that look alike at 48 pixels are no use.
    constexpr int kSize = 48;
    std::vector<Surface> buttons;
    for (const auto& name : kRoundButtons) {
        buttons.push_back(Rasterise(name, kSize, kSize));
        ASSERT_NE(buttons.back(), nullptr) << name;
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            EXPECT_GT(ShareThatDiffers(buttons[i], buttons[j]), 0.03)
                << kRoundButtons[i] << " and " << kRoundButtons[j];
        }
    }
}

TEST(ScreenArt, TintedPicturesAreWhiteAndColourless) {
    // The game multiplies these by a colour; anything but near-white would muddy it.
    for (const std::string name : {"knife_icon", "shop_entry"}) {
        SCOPED_TRACE(name);
        auto size = SvgInfo::NaturalSize(SvgInfo::ReadFile(kArt / (name + ".svg")).value_or(""));
        ASSERT_TRUE(size.has_value());
        Surface s = Rasterise(name, static_cast<int>(size->x * 2), static_cast<int>(size->y * 2));
        ASSERT_NE(s, nullptr);
        double lightest = 0;
        int n = 0;
        int coloured = 0;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                const uint8_t* p = Pixel(s, x, y);
                if (p[3] < 250) continue;
                int low = std::min({p[0], p[1], p[2]});
                int high = std::max({p[0], p[1], p[2]});
                coloured += high - low > 6 ? 1 : 0;
                lightest += low;
                ++n;
            }
        }
        ASSERT_GT(n, 0);
        EXPECT_EQ(coloured, 0);
        EXPECT_GT(lightest / n, 225);
    }
}

TEST(ScreenArt, TextSitsOnCalmCentres) {
    struct Case {
        std::string name;
        float aspect;
        float spanX;  // the middle share of the width where words go
        float spanY;  // and of the height
    };
    const std::vector<Case> cases = {
        {"panel", 0.8f, 0.6f, 0.6f},        {"panel_strip", 6.0f, 0.7f, 0.3f},
        {"boss_banner", 5.0f, 0.7f, 0.3f},  {"button_skip", 3.0f, 0.6f, 0.3f},
        {"revive_badge", 1.0f, 0.4f, 0.4f}, {"shop_frame", 0.75f, 0.6f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s = RasteriseLongSide(c.name, c.aspect, 512);
        ASSERT_NE(s, nullptr);
        int x0 = static_cast<int>(s->w * (1 - c.spanX) / 2);
        int y0 = static_cast<int>(s->h * (1 - c.spanY) / 2);
        double sum = 0;
        double squares = 0;
        int n = 0;
        for (int y = y0; y < s->h - y0; ++y) {
            for (int x = x0; x < s->w - x0; ++x) {
                const uint8_t* p = Pixel(s, x, y);
                ASSERT_EQ(p[3], 255) << x << "," << y;
                double l = Luminance(p);
                sum += l;
                squares += l * l;
                ++n;
            }
        }
        double mean = sum / n;
        EXPECT_LT(std::sqrt(std::max(0.0, squares / n - mean * mean)), 10.0) << "busy where the words go";
    }
}

TEST(ScreenArt, ReviveBadgeFitsInsideTheRing) {
    // Both are drawn in the same box, the badge under the ring's countdown fill.
    constexpr int kSize = 200;
    Surface ring = Rasterise("revive_ring", kSize, kSize);
    Surface badge = Rasterise("revive_badge", kSize, kSize);
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(badge, nullptr);
    int overlap = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) overlap += Alpha(ring, x, y) > 64 && Alpha(badge, x, y) > 64 ? 1 : 0;
    }
    EXPECT_EQ(overlap, 0);
    // Along the middle row: the ring's hole starts where the badge nearly reaches.
    int hole = 0;
    while (hole < kSize / 2 && Alpha(ring, kSize / 2 - hole, kSize / 2) < 128) ++hole;
    int disc = 0;
    while (disc < kSize / 2 && Alpha(badge, kSize / 2 - disc, kSize / 2) > 128) ++disc;
    EXPECT_GT(hole, kSize / 3) << "a ring, not a disc";
    EXPECT_GE(disc, hole * 9 / 10) << "a gap between badge and ring";
}

TEST(ScreenArt, FullScreenAdvertCoversTheView) {
    Surface s = Rasterise("advert_full", 90, 160);
    ASSERT_NE(s, nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {89, 0}, {0, 159}, {89, 159}, {45, 80}})
        EXPECT_EQ(Alpha(s, x, y), 255);
}
