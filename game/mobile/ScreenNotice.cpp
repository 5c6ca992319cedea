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
constexpr float kLineHeight = 44.0f;
constexpr float kPadding = 14.0f;
constexpr float kHeadingSize = 36.0f;
constexpr float kLineSize = 32.0f;
constexpr engine::Color kStripColor{0.0f, 0.0f, 0.0f, 0.8f};

engine::UIRect& Child(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = parent.GetEngine().CreateObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    return o.AddComponent<engine::UIRect>();
}

}  // namespace

engine::SceneObject& ScreenNotice::Show(const std::string& name, std::vector<std::string> lines) {
    engine::Engine& e = engine::Engine::Current();
    engine::SceneObject& notice = e.CreateObject(name);
    notice.AddComponent<engine::Canvas>().sortingLayer = kLayer;
    engine::UIRect& strip = Child(notice, name + "Strip");
    const float height = kLineHeight * static_cast<float>(lines.size()) + 2.0f * kPadding;
    strip.Place({0.5f, kHeight}, {}, {kStripWidth, height});
    strip.pivot = {0.5f, 0.5f};
    auto& shade = strip.Owner().AddComponent<engine::UIImage>();
    shade.color = kStripColor;
    shade.raycastTarget = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        engine::UIRect& line = Child(strip.Owner(), name + "Line");
        line.Place({0.5f, 1.0f}, {0.0f, -kPadding - kLineHeight * (static_cast<float>(i) + 0.5f)},
                   {kStripWidth - 2.0f * kPadding, kLineHeight});
        line.pivot = {0.5f, 0.5f};
        auto& text =
            line.Owner().AddComponent<engine::UIText>(std::move(lines[i]), i == 0 ? kHeadingSize : kLineSize);
        text.bold = i == 0;
        // A long folder or address shrinks to fit rather than run off the strip.
        text.bestFit = true;
        text.minFontSize = kLineSize / 2.0f;
    }
    e.Destroy(notice, kSeconds);
    return notice;
}

}  // namespace VarnelGames
