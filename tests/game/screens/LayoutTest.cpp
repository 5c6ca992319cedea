#include "game/scenes/Layout.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

#include "game/playfield/DynamicKnifeController.h"
#include "game/run/GameManager.h"
#include "game/screens/AdvertPanel.h"

#include "app/ScreenTour.h"
#include "support/GameHarness.h"
#include "support/StageToml.h"
#include "ui/UITreeWalk.h"

// Every screen at every screen shape the game meets: phones, a tablet, desktop windows from 360
// to 2160 pixels tall. For each screen the tour reaches:
// - the safe view is where it should be: the whole screen less the safe-area insets on a portrait
//   screen, whose widgets fill it around the 9:16 playfield, the 9:16 view on a landscape one;
// - every widget that draws lies inside the safe view;
// - the bottom advert banner is centred where the screen leaves room for it under the playfield,
//   and off to the side of the waiting knife where it does not;
// - what a player reads or presses does not overlap: texts (their ink: the width measured, the
//   font's height), buttons that are traced (the player's buttons; the untraced ones are press
//   blockers over whole panels), the advert banner, the column of knife icons and the knife
//   waiting to be thrown. A text may lie on its own button, and panels, strips, frames, shades
//   and pictures may lie under anything; what a full-screen panel that takes presses covers is
//   out of the player's sight and out of the check;
// - every text fits its box at the size it is drawn at, and none is drawn below kSmallestText.
// No pixels are compared: the rules read the layout through the engine's own queries.

namespace {

using engine::UIBox;

// Canvas units the heads-up strip leaves on either side.
constexpr float kTopStripMargin = 15.0f;

struct Shape {
    const char* name;
    int width;
    int height;
    engine::SafeAreaInsets insets;
    UIBox safe;  // output pixels
    bool bannerCentred;
};

const Shape kShapes[] = {
    {"Phone720x1280", 720, 1280, {}, {0, 0, 720, 1280}, false},
    // A notch and a gesture bar on a tall phone: the widgets keep clear of them, the 1920-pixel
    // playfield sits in the middle with 230 pixels to spare under it.
    {"TallPhoneWithNotch", 1080, 2340, {.top = 90, .bottom = 60}, {0, 90, 1080, 2190}, true},
    {"PhoneWithNotch", 1080, 1920, {.top = 90, .bottom = 60}, {0, 90, 1080, 1770}, false},
    {"Tablet3x4", 1536, 2048, {}, {0, 0, 1536, 2048}, false},
    {"Window1920x1080", 1920, 1080, {}, {656, 0, 608, 1080}, false},
    {"SmallWindow640x360", 640, 360, {}, {218, 0, 203, 360}, false},
    {"Window3840x2160", 3840, 2160, {}, {1312, 0, 1215, 2160}, false},
};

// Every stage hands out fifteen knives, the most the stage records may, so that the column of
// knife icons stands at its tallest on every screen; the boss comes after the first stage.
std::string TallestStages() {
    return UniformStages(15, 100, "\"Liner\"", "", R"([[boss]]
BossSprite = "boss_cheese"
BossName = "Cheese Wheel"
FinishedState = 1
KnifeNumber = 15
MinRotatingSpeed = 100
MaxRotatingSpeed = 101
CoinNumber = 2
StaticKnifeNumber = 0
ObstacleNumber = 0
LerpTypes = ["Liner"]
)");
}

// Canvas units: 9 output pixels on a screen 360 pixels tall, 48 on one 1920 tall.
constexpr float kSmallestText = 32.0f;
// Pixels two boxes may share along an edge (rounding), and a box may stand out of the safe view.
constexpr float kSlack = 1.0f;

enum class Kind { Button, Text, Banner, Icons, Knife };

struct Item {
    std::string name;
    Kind kind;
    UIBox pixels;
    const engine::SceneObject* object = nullptr;  // null for the knife
    uint32_t order = 0;                           // draw order
};

struct Blocker {
    UIBox pixels;
    const engine::SceneObject* object;
    uint32_t order;
};

std::string Describe(const UIBox& b) {
    std::ostringstream out;
    out << "(" << b.x << ", " << b.y << ") " << b.width << " x " << b.height;
    return out.str();
}

bool IsAncestor(const engine::SceneObject* above, const engine::SceneObject* below) {
    for (const engine::Transform* t = below ? &below->GetTransform() : nullptr; t; t = t->Parent()) {
        if (&t->Owner() == above) return true;
    }
    return false;
}

bool Inside(const UIBox& inner, const UIBox& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.XMax() <= outer.XMax() + kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

bool Overlap(const UIBox& a, const UIBox& b) {
    UIBox both = a.Intersect(b);
    return both.width > kSlack && both.height > kSlack;
}

// The part of a text's rect its line takes: the measured width where its alignment puts it,
// the font's height about the middle.
UIBox InkOf(const engine::UIText& text, const UIBox& rect, float scale) {
    const float width = std::min(text.MeasuredWidth(), rect.width / scale) * scale;
    const float height = text.FontSizeUsed() * scale;
    float x = rect.x + 0.5f * (rect.width - width);
    if (text.alignment == engine::TextAlign::Left) x = rect.x;
    if (text.alignment == engine::TextAlign::Right) x = rect.XMax() - width;
    return {x, rect.y + 0.5f * (rect.height - height), width, height};
}

class ScreenCheck {
public:
    ScreenCheck(engine::Engine& engine, const Shape& shape, std::string where)
        : engine_(engine), shape_(shape), where_(std::move(where)) {}

    void Run() {
        engine::UIEventSystem& ui = engine::UIEventSystem::Of(engine_);
        metrics_ = ui.CurrentMetrics();
        ASSERT_GT(metrics_.scale, 0.0f) << where_;
        if (!(Inside(metrics_.safePixels, shape_.safe) && Inside(shape_.safe, metrics_.safePixels))) {
            ADD_FAILURE() << where_ << ": the safe view is " << Describe(metrics_.safePixels) << ", not "
                          << Describe(shape_.safe);
        }
        for (engine::Canvas* canvas : ui.Canvases()) {
            if (!canvas->Showing()) continue;
            auto visit = [this](engine::SceneObject& o, const engine::UILayoutNode& n) {
                return Visit(o, n);
            };
            engine::WalkCanvas(*canvas, metrics_, visit);
        }
        AddKnife();
        CheckOverlaps();
    }

private:
    bool Visit(engine::SceneObject& o, const engine::UILayoutNode& n) {
        if (!o.ActiveSelf()) return false;
        ++order_;
        if (!n.Shows()) return true;
        UIBox placed = n.PlacedRect();
        if (n.clipped) placed = placed.Intersect(n.clip);
        const UIBox pixels = metrics_.ToPixels(placed);
        bool draws = false;
        for (const auto& c : o.Components()) {
            if (!c->IsAlive() || !c->Enabled()) continue;
            auto* graphic = c->As<const engine::UIGraphic>();
            auto* text = c->As<const engine::UIText>();
            if (graphic && graphic->color.a > 0.0f && (!text || !text->text.empty())) draws = true;
            if (text && !text->text.empty()) CheckText(o, *text, pixels);
            auto* button = c->As<const engine::UIButton>();
            if (button && !button->traceName.empty())
                items_.push_back({button->traceName, Kind::Button, pixels, &o, order_});
            if (button && button->traceName.empty()) blockers_.push_back({pixels, &o, order_});
        }
        if (draws && !Inside(pixels, metrics_.safePixels)) {
            ADD_FAILURE() << where_ << ": " << o.Name() << " at " << Describe(pixels)
                          << " is outside the safe view " << Describe(metrics_.safePixels);
        }
        if (o.Name() == "BannerStrip") {
            items_.push_back({"banner", Kind::Banner, pixels, &o, order_});
            CheckBottomBanner(pixels);
        }
        if (o.Name() == "TopStrip") CheckTopStrip(pixels);
        if (o.Name() == "KnifeCountUI") items_.push_back({"knife icons", Kind::Icons, pixels, &o, order_});
        return true;
    }

    void CheckText(const engine::SceneObject& o, const engine::UIText& text, const UIBox& pixels) {
        const float boxWidth = pixels.width / metrics_.scale;
        const float boxHeight = pixels.height / metrics_.scale;
        const std::string what = where_ + ": the text '" + text.text + "' of " + o.Name();
        EXPECT_LE(text.MeasuredWidth(), boxWidth + kSlack) << what << " runs out of its box";
        EXPECT_LE(text.FontSizeUsed(), boxHeight + kSlack) << what << " is taller than its box";
        // In pixels, as fonts are sized: a rounding of half a pixel is no shrinking.
        EXPECT_GE(text.FontSizeUsed() * metrics_.scale + 0.5f, kSmallestText * metrics_.scale)
            << what << " is too small to read";
        items_.push_back(
            {"'" + text.text + "'", Kind::Text, InkOf(text, pixels, metrics_.scale), &o, order_});
    }

    // The heads-up strip spans the safe view's width, less the margin it keeps on 9:16, on a
    // screen of any shape: a strip of the 9:16 width in the middle of a tablet leaves the stage
    // and the coins, which keep to the edges, off its wood.
    void CheckTopStrip(const UIBox& strip) {
        const UIBox& safe = metrics_.safePixels;
        const float margin = kTopStripMargin * metrics_.scale;
        if (std::fabs(strip.x - (safe.x + margin)) > kSlack ||
            std::fabs(strip.width - (safe.width - 2.0f * margin)) > kSlack) {
            ADD_FAILURE() << where_ << ": the heads-up strip at " << Describe(strip)
                          << " does not span the safe view " << Describe(safe);
        }
    }

    void CheckBottomBanner(const UIBox& banner) {
        const UIBox& safe = metrics_.safePixels;
        if (banner.Centre().y < safe.Centre().y) return;  // the top one is always centred
        const bool centred = std::fabs(banner.Centre().x - safe.Centre().x) <= kSlack;
        if (centred != shape_.bannerCentred) {
            ADD_FAILURE() << where_ << ": the bottom banner at " << Describe(banner) << " is "
                          << (centred ? "" : "not ") << "centred in the safe view " << Describe(safe);
        }
    }

    // The knife that waits at the bottom, in the world under the widgets.
    void AddKnife() {
        auto* run = VarnelGames::GameManager::Instance();
        auto* renderer = engine_.GetModule<engine::Renderer2D>();
        if (!run || !renderer || !run->ThrowableKnife()) return;
        const engine::ViewMapping mapping = renderer->CurrentMapping();
        const engine::Vector2 at = run->ThrowableKnife()->GetTransform().Position().XY();
        const engine::Vector2 half = VarnelGames::Layout::kKnifeSize * 0.5f;
        const engine::Vector2 low = mapping.WorldToPixel({at.x - half.x, at.y - half.y, 0.0f});
        const engine::Vector2 high = mapping.WorldToPixel({at.x + half.x, at.y + half.y, 0.0f});
        const UIBox knife{low.x, high.y, high.x - low.x, low.y - high.y};
        if (!Inside(knife, metrics_.safePixels)) {
            ADD_FAILURE() << where_ << ": the waiting knife at " << Describe(knife)
                          << " is outside the safe view " << Describe(metrics_.safePixels);
        }
        items_.push_back({"the waiting knife", Kind::Knife, knife, nullptr, 0});
    }

    bool Hidden(const Item& item) const {
        for (const Blocker& b : blockers_) {
            if (b.order > item.order && !IsAncestor(b.object, item.object) && Inside(item.pixels, b.pixels))
                return true;
        }
        return false;
    }

    void CheckOverlaps() {
        std::vector<const Item*> seen;
        for (const Item& item : items_) {
            if (!Hidden(item)) seen.push_back(&item);
        }
        for (size_t i = 0; i < seen.size(); ++i) {
            for (size_t j = i + 1; j < seen.size(); ++j) {
                const Item& a = *seen[i];
                const Item& b = *seen[j];
                if (a.object && b.object &&
                    (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)))
                    continue;
                if (Overlap(a.pixels, b.pixels)) {
                    ADD_FAILURE() << where_ << ": " << a.name << " at " << Describe(a.pixels) << " overlaps "
                                  << b.name << " at " << Describe(b.pixels);
                }
            }
        }
    }

    engine::Engine& engine_;
    const Shape& shape_;
    std::string where_;
    engine::CanvasMetrics metrics_;
    std::vector<Item> items_;
    std::vector<Blocker> blockers_;
    uint32_t order_ = 0;
};

class Layout : public ::testing::TestWithParam<Shape> {};

}  // namespace

TEST_P(Layout, EveryScreenFitsTheSafeViewWithoutOverlapsAndItsTextsFit) {
    const Shape& shape = GetParam();
    GameHarness h(TallestStages(), {}, 1, HarnessScreen{shape.width, shape.height});
    engine::UIEventSystem::Of(h.Engine()).SetSafeArea(shape.insets);
    h.Start();
    std::vector<std::string> visited;
    whirlwood::ScreenTour tour(h.Engine());
    std::vector<std::string> missed = tour.Run([&](const std::string& screen) {
        visited.push_back(screen);
        ScreenCheck(h.Engine(), shape, std::string(shape.name) + " " + screen).Run();
    });
    EXPECT_TRUE(missed.empty()) << "the tour did not reach " << missed.front();
    for (const char* screen :
         {"home", "home-pause", "hud", "pause", "boss", "revive", "gameover", "shop", "advert-banner",
          "advert-interstitial", "advert-rewarded", "leaderboard", "share-notice"}) {
        EXPECT_NE(std::find(visited.begin(), visited.end(), screen), visited.end()) << screen;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Layout, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });
