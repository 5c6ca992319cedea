/*
 * Measures a text's width in pixels with the shared fonts, giving 0 for empty text, a size below 1
 * or a failure.
 */
#include "render/TextMeasure.h"

#include <SDL_ttf.h>

#include "render/sdl/FontCache.h"

namespace engine {

int TextMeasure::WidthPixels(const std::string& text, bool bold, int fontPixels) {
    if (text.empty() || fontPixels < 1) return 0;
    TTF_Font* font = FontCache::Shared().Get(bold, fontPixels);
    int w = 0;
    int h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace engine
