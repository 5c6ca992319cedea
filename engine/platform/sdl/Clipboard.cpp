/*
 * Copies text through SDL, answering false when the video subsystem is not running.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

namespace engine {

bool Clipboard::SetText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace engine
