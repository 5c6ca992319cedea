#include "game/mobile/DesktopShareSheet.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Platform.h"

#include "game/mobile/ScreenNotice.h"

namespace VarnelGames {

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

    notice_ = &ScreenNotice::Show("ShareNotice", std::move(lines));
}

}  // namespace VarnelGames
