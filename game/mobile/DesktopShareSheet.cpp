#include "game/mobile/DesktopShareSheet.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

namespace VarnelGames {

using engine::Vector2;

namespace {

// Canvas units, on the 720 x 1280 layout.
constexpr float kStripWidth = 700.0f;
constexpr float kLineHeight = 44.0f;
constexpr float kPadding = 14.0f;
constexpr float kHeadingSize = 36.0f;
constexpr float kLineSize = 32.0f;
constexpr engine::Color kStripColor{0.0f, 0.0f, 0.0f, 0.8f};

engine::UIRect& Child(engine::SceneObject& parent, const char* name) {
    engine::SceneObject& o = parent.GetEngine().CreateObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    return o.AddComponent<engine::UIRect>();
}

}  // namespace

void DesktopShareSheet::Open(const ShareRequest& request) {
    engine::Engine& e = engine::Engine::Current();
    // Named from the data folder, as every picture in the trace; with the platform's own folders
    // the cache lies beside it, not in it, and the name starts with "..".
    const std::string traced =
        engine::Platform::Installed()
            ? engine::EventTrace::RelativePath(request.file, engine::Platform::GetFolders().DataFolder())
            : request.file.generic_string();
    e.Emit("share", {{"subject", request.subject}, {"text", request.text}, {"path", traced}});
    bool onClipboard = engine::Clipboard::SetText(request.text);
    ShowNotice(request, onClipboard);
}

void DesktopShareSheet::ShowNotice(const ShareRequest& request, bool onClipboard) {
    engine::Engine& e = engine::Engine::Current();
    // A second share replaces the first one's notice rather than stacking on it.
    if (engine::SceneObject* old = notice_.Get()) e.DestroyNow(*old);

    // The folder and the file on lines of their own: a whole path is too long for one line of
    // text a player can read.
    std::vector<std::string> lines;
    lines.reserve(4);
    lines.emplace_back("Picture saved to");
    const std::string folder = request.file.parent_path().string();
    if (!folder.empty() && request.file.has_filename()) {
        lines.emplace_back(folder).push_back(std::filesystem::path::preferred_separator);
        lines.emplace_back(request.file.filename().string());
    } else {
        lines.emplace_back(request.file.string());
    }
    if (onClipboard) lines.emplace_back("The text is on the clipboard");

    engine::SceneObject& notice = e.CreateObject("ShareNotice");
    notice.AddComponent<engine::Canvas>().sortingLayer = kNoticeLayer;
    engine::UIRect& strip = Child(notice, "ShareNoticeStrip");
    const float height = kLineHeight * static_cast<float>(lines.size()) + 2.0f * kPadding;
    strip.Place({0.5f, kNoticeHeight}, {}, {kStripWidth, height});
    strip.pivot = {0.5f, 0.5f};
    auto& shade = strip.Owner().AddComponent<engine::UIImage>();
    shade.color = kStripColor;
    shade.raycastTarget = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        engine::UIRect& line = Child(strip.Owner(), "ShareNoticeLine");
        line.Place({0.5f, 1.0f}, {0.0f, -kPadding - kLineHeight * (static_cast<float>(i) + 0.5f)},
                   {kStripWidth - 2.0f * kPadding, kLineHeight});
        line.pivot = {0.5f, 0.5f};
        auto& text =
            line.Owner().AddComponent<engine::UIText>(std::move(lines[i]), i == 0 ? kHeadingSize : kLineSize);
        text.bold = i == 0;
        // A long folder shrinks to fit rather than run off the strip.
        text.bestFit = true;
        text.minFontSize = kLineSize / 2.0f;
    }
    e.Destroy(notice, kNoticeSeconds);
    notice_ = &notice;
}

}  // namespace VarnelGames
