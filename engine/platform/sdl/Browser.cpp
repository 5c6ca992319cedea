/*
 * Hands the address to SDL's opener and turns its zero-for-success result into true.
 */
#include "engine/platform/Browser.h"

#include <SDL.h>

namespace engine {

bool Browser::Open(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace engine
