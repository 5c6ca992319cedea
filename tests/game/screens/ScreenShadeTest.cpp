#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/UIEventSystem.h"

#include "app/ScreenTour.h"
#include "support/GameHarness.h"

// On a tall phone with a notch and a gesture bar, the shade behind a panel, the pause overlay
// and a full-screen advert darken the whole screen, the strips the widgets keep clear of
// included: the screen under a panel never shows through a band at its top or bottom edge.

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2340;
constexpr engine::SafeAreaInsets kInsets{.top = 90, .bottom = 60};

struct Spot {
    int x;
    int y;
};

int Brightness(const engine::Image& picture, Spot at) {
    const auto rgba = picture.Rgba();
    const size_t i =
        (static_cast<size_t>(at.y) * static_cast<size_t>(picture.Width()) + static_cast<size_t>(at.x)) * 4;
    return rgba[i] + rgba[i + 1] + rgba[i + 2];
}

// The brightest pixel of rows [top, bottom): the wood there is dark, and a shade shows best
// where it is least so.
Spot Brightest(const engine::Image& picture, int top, int bottom) {
    Spot best{0, top};
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (Brightness(picture, {x, y}) > Brightness(picture, best)) best = {x, y};
        }
    }
    return best;
}

}  // namespace

TEST(ScreenShade, ThePanelsShadesAndTheAdvertsReachTheNotchAndTheGestureBar) {
    // The most of the heads-up display's brightness a screen's edges keep: the shades are at
    // least 0.6 opaque, a full-screen advert opaque. Each adds its own near-black colour.
    const std::map<std::string, float> darkened = {
        {"pause", 0.42f},
        {"revive", 0.42f},
        {"gameover", 0.42f},
        {"advert-rewarded", 0.0f},
        {"advert-interstitial", 0.0f},
        {"leaderboard", 0.42f},
        {"share-notice", 0.42f},
    };
    constexpr int kOwnColour = 24;  // the brightness of (0.03, 0.02, 0.04), the darkest's
    GameHarness h(GameHarness::kSmallStages, {}, 1, HarnessScreen{kWidth, kHeight});
    engine::UIEventSystem::Of(h.Engine()).SetSafeArea(kInsets);
    h.Start();
    std::map<std::string, engine::Image> shots;
    whirlwood::ScreenTour tour(h.Engine());
    tour.Run([&](const std::string& screen) {
        engine::Renderer2D::PngCapture shot = h.Renderer()->CaptureToPng(
            h.CacheFolder() / (screen + ".png"), false, engine::Renderer2D::CaptureArea::Output);
        shots[screen] = shot.picture;
    });
    const engine::Image& plain = shots["hud"];
    ASSERT_EQ(plain.Width(), kWidth);
    // In the notch's strip and in the gesture bar's.
    const Spot spots[] = {Brightest(plain, 0, kInsets.top),
                          Brightest(plain, kHeight - kInsets.bottom, kHeight)};
    for (const auto& [screen, most] : darkened) {
        const engine::Image& shot = shots[screen];
        ASSERT_EQ(shot.Width(), kWidth) << screen;
        for (Spot at : spots) {
            const int lit = Brightness(plain, at);
            ASSERT_GT(lit, 60) << "the backdrop at (" << at.x << ", " << at.y << ") is too dark to tell";
            EXPECT_LE(Brightness(shot, at), static_cast<int>(most * static_cast<float>(lit)) + kOwnColour)
                << screen << " at (" << at.x << ", " << at.y << ") against " << lit
                << " on the heads-up display";
        }
    }
}
