#include "game/mobile/DesktopUrlOpener.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Clipboard.h"

#include "game/mobile/ScreenNotice.h"
#include "game/mobile/WebUrl.h"

namespace VarnelGames {

bool DesktopUrlOpener::Open(const std::string& url) {
    if (!IsWebUrl(url)) return false;
    lastUrl_ = url;
    if (openInBrowser_ && engine::Browser::Open(url)) return true;
    // Nothing opened: a press that shows nothing looks broken, and the player can still take the
    // address to a browser of their own.
    const bool onClipboard = engine::Clipboard::SetText(url);
    ShowNotice(url, onClipboard);
    return false;
}

void DesktopUrlOpener::ShowNotice(const std::string& url, bool onClipboard) {
    // A second press replaces the first one's notice rather than stacking on it.
    if (engine::SceneObject* old = notice_.Get()) engine::Engine::Current().DestroyNow(*old);
    std::vector<std::string> lines = {
        "No browser could be opened",
        onClipboard ? "The address is on the clipboard:" : "The address is:", url};
    notice_ = &ScreenNotice::Show("UrlNotice", std::move(lines));
}

}  // namespace VarnelGames
