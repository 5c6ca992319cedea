/*
 * Opens fonts on demand and remembers them by weight and pixel size, so a repeated request is a
 * map lookup. Get stamps each entry it returns from a rising counter, and the lowest stamp decides
 * which font is closed once kMostOpen are open. A failed open is remembered as a null entry, which
 * holds no font and so does not count towards that limit.
 */
#include "render/sdl/FontCache.h"

#include <atomic>
#include <iostream>

#include <SDL_ttf.h>

#include "engine/render/FontLookup.h"

namespace engine {

namespace {
// The measuring and the drawing caches both meet a font that cannot be opened: one line is
// enough.
std::atomic<bool> reported{false};
std::atomic<unsigned long long> opens{0};
}  // namespace

FontCache::FontCache() : ready_(TTF_Init() == 0) {}

FontCache& FontCache::Shared() {
    static FontCache fonts;
    return fonts;
}

unsigned long long FontCache::Opens() { return opens.load(); }

FontCache::~FontCache() {
    // Fonts go before TTF_Quit, which shuts down the library they belong to. The quit pairs only
    // with an init that succeeded, since SDL_ttf counts the two against each other.
    for (auto& [key, entry] : fonts_) {
        if (entry.font) TTF_CloseFont(entry.font);
    }
    if (ready_) TTF_Quit();
}

int FontCache::OpenCount() const {
    int n = 0;
    for (const auto& [key, entry] : fonts_) n += entry.font ? 1 : 0;
    return n;
}

// Null entries are passed over: they have nothing to close, and erasing one would let the failed
// open be tried again.
void FontCache::CloseLeastRecentlyUsed() {
    auto oldest = fonts_.end();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (it->second.font && (oldest == fonts_.end() || it->second.lastUsed < oldest->second.lastUsed))
            oldest = it;
    }
    if (oldest == fonts_.end()) return;
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
}

TTF_Font* FontCache::Get(bool bold, int pixels) {
    if (!ready_ || pixels <= 0) return nullptr;
    auto key = std::make_pair(bold, pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = ++uses_;
        return it->second.font;
    }
    if (OpenCount() >= kMostOpen) CloseLeastRecentlyUsed();
    const std::optional<FontChoice> faces = FontLookup::InUse();
    TTF_Font* font = nullptr;
    if (faces) {
        const FontFace& face = bold ? faces->bold : faces->regular;
        font = TTF_OpenFontIndex(face.file.c_str(), pixels, face.index);
        opens.fetch_add(1);
        // The font is tested first, so only a failure sets the flag; exchange lets a single caller
        // see false and print.
        if (!font && !reported.exchange(true)) {
            std::cerr << "whirlwood: font " << face.file.string() << " cannot be opened (" << TTF_GetError()
                      << "); text is not drawn\n";
        }
    } else if (!reported.exchange(true)) {
        std::cerr << "whirlwood: no font to draw text with; text is not drawn\n";
    }
    fonts_.emplace(key, Entry{font, ++uses_});  // a failure too, so that it is not tried every frame
    return font;
}

}  // namespace engine
