#include "game/mobile/DesktopShareSheet.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/Camera.h"
#include "engine/render/RectRenderer.h"
#include "engine/render/TextRenderer.h"

namespace VarnelGames {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kStripHeight = 1.2f;  // world units
constexpr float kLineHeight = 0.34f;
constexpr float kFontSize = 0.24f;
constexpr engine::Color kStripColor{0.0f, 0.0f, 0.0f, 0.8f};
}  // namespace

void DesktopShareSheet::Open(const ShareRequest& request) {
    engine::Engine& e = engine::Engine::Current();
    e.Emit("share", {{"subject", request.subject}, {"text", request.text}, {"path", request.file.string()}});
    bool onClipboard = engine::Clipboard::SetText(request.text);
    ShowNotice(request, onClipboard);
}

void DesktopShareSheet::ShowNotice(const ShareRequest& request, bool onClipboard) {
    engine::Engine& e = engine::Engine::Current();
    // A second share replaces the first one's notice rather than stacking on it.
    if (engine::SceneObject* old = notice_.Get()) e.DestroyNow(*old);

    engine::Camera* camera = engine::Camera::Main();
    Vector3 bottom = camera ? camera->ViewportToWorldPoint({0.5f, 0.0f, 0.0f}) : Vector3{};
    float width = camera ? camera->ViewportToWorldPoint({1.0f, 0.0f, 0.0f}).x -
                               camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f}).x
                         : 9.0f;
    engine::SceneObject& strip = e.CreateObject("ShareNotice");
    strip.GetTransform().SetPosition({bottom.x, bottom.y + kStripHeight, 0.0f});
    strip.AddComponent<engine::RectRenderer>(Vector2{width, kStripHeight}, kStripColor, kNoticeOrder);

    std::string lines[] = {"Picture saved to", request.file.string(),
                           onClipboard ? "The text is on the clipboard" : ""};
    for (int i = 0; i < 3; ++i) {
        if (lines[i].empty()) continue;
        engine::SceneObject& line = e.CreateObject("ShareNoticeLine");
        line.GetTransform().SetParent(&strip.GetTransform(), false);
        line.GetTransform().SetLocalPosition({0.0f, kLineHeight * static_cast<float>(1 - i), 0.0f});
        auto& text =
            line.AddComponent<engine::TextRenderer>(std::move(lines[i]), kFontSize, kNoticeOrder + 1);
        text.bold = i == 0;
    }
    e.Destroy(strip, kNoticeSeconds);
    notice_ = &strip;
}

}  // namespace VarnelGames
