/*
 * Passes addresses that IsWebUrl accepts to SDL, or just records them when browser opening is off.
 */
#include "game/mobile/DesktopUrlOpener.h"

#include <SDL.h>

#include "game/mobile/WebUrl.h"

namespace VarnelGames {

bool DesktopUrlOpener::Open(const std::string& url) {
    if (!IsWebUrl(url)) return false;
    lastUrl_ = url;
    if (!openInBrowser_) return true;
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace VarnelGames
