#include "engine/render/sdl/FontCache.h"

#include <iostream>

#include <SDL_ttf.h>

namespace engine {

FontCache::FontCache() : ready_(TTF_Init() == 0) {}

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

TTF_Font* FontCache::Get(bool bold, int pixels) {
    if (!ready_ || pixels <= 0) return nullptr;
    auto key = std::make_pair(bold, pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const char* file = bold ? kBoldFile : kRegularFile;
    TTF_Font* font = TTF_OpenFont(file, pixels);
    if (!font && !reported_) {
        reported_ = true;
        std::cerr << "whirlwood: font " << file << " cannot be opened (" << TTF_GetError()
                  << "); text is not drawn\n";
    }
    fonts_.emplace(key, font);  // a failure too, so that it is not tried every frame
    return font;
}

}  // namespace engine
