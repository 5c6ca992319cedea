/*
 * Builds a timed message out of UI objects made on the spot: a canvas, one dark strip under it,
 * and one text object per line under the strip. Show picks a set of measures by place, sizes the
 * strip from the number of lines, then sets the texts from the strip's top down. Nothing is kept
 * between calls: the parts hang from one object, whose timed destruction ends the notice.
 */
#include "game/mobile/ScreenNotice.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

namespace VarnelGames {

namespace {

// Canvas units, on the 720 x 1280 layout.
constexpr float kStripWidth = 700.0f;
constexpr engine::Color kStripColor{0.0f, 0.0f, 0.0f, 0.8f};

struct Look {
    float lineHeight;
    float padding;
    float headingSize;
    float lineSize;
};
constexpr Look kMiddle{44.0f, 14.0f, 36.0f, 32.0f};
// Two lines of it end above 1197, the top of the game-over panel's heading, in text no smaller
// than any other on the screens.
constexpr Look kTopEdge{40.0f, 1.0f, 34.0f, 32.0f};

engine::UIRect& Child(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = parent.GetEngine().CreateObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    return o.AddComponent<engine::UIRect>();
}

}  // namespace

engine::SceneObject& ScreenNotice::Show(const std::string& name, std::vector<std::string> lines,
                                        Place place) {
    const Look& look = place == Place::Top ? kTopEdge : kMiddle;
    engine::Engine& e = engine::Engine::Current();
    engine::SceneObject& notice = e.CreateObject(name);
    notice.AddComponent<engine::Canvas>().sortingLayer = kLayer;
    engine::UIRect& strip = Child(notice, name + "Strip");
    // Two lines make 44 * 2 + 2 * 14 = 116 units in the middle and 40 * 2 + 2 * 1 = 82 at the top,
    // where the lower edge then lies at 1280 - 82 = 1198.
    const float height = look.lineHeight * static_cast<float>(lines.size()) + 2.0f * look.padding;
    if (place == Place::Top) {
        strip.Place({0.5f, 1.0f}, {}, {kStripWidth, height});
        strip.pivot = {0.5f, 1.0f};
    } else {
        strip.Place({0.5f, kHeight}, {}, {kStripWidth, height});
        strip.pivot = {0.5f, 0.5f};
    }
    auto& shade = strip.Owner().AddComponent<engine::UIImage>();
    shade.color = kStripColor;
    shade.raycastTarget = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        engine::UIRect& line = Child(strip.Owner(), name + "Line");
        // Offsets run down from the strip's top to each line's middle: with kMiddle, -14 - 44 *
        // 0.5 = -36 for the heading and -80 for the next line. The side margin is kMiddle's 14 in
        // both places, as kTopEdge's 1 would leave long text almost at the strip's ends.
        line.Place({0.5f, 1.0f}, {0.0f, -look.padding - look.lineHeight * (static_cast<float>(i) + 0.5f)},
                   {kStripWidth - 2.0f * kMiddle.padding, look.lineHeight});
        line.pivot = {0.5f, 0.5f};
        auto& text = line.Owner().AddComponent<engine::UIText>(std::move(lines[i]),
                                                               i == 0 ? look.headingSize : look.lineSize);
        text.bold = i == 0;
        // A long folder or address shrinks to fit rather than run off the strip.
        text.bestFit = true;
        text.minFontSize = look.lineSize / 2.0f;
    }
    e.Destroy(notice, kSeconds);
    return notice;
}

}  // namespace VarnelGames
