/*
 * Keeps a copy of a painted ground and writes it back when the same key returns. Offer copies only
 * a key that comes twice running, and Restore answers only for the key in kept_, so kept_ must
 * always describe what saved_ holds.
 */
#include "render/sdl/GroundCache.h"

#include <cstring>

#include <SDL.h>

namespace engine {

namespace {

void CopyRows(const SDL_Surface* from, SDL_Surface* to) {
    const size_t bytes = static_cast<size_t>(from->w) * from->format->BytesPerPixel;
    for (int y = 0; y < from->h; ++y) {
        std::memcpy(static_cast<uint8_t*>(to->pixels) + static_cast<ptrdiff_t>(y) * to->pitch,
                    static_cast<const uint8_t*>(from->pixels) + static_cast<ptrdiff_t>(y) * from->pitch,
                    bytes);
    }
}

// Same size and format make a row the same number of bytes in both surfaces; the pitches may still
// differ, which is why CopyRows steps each by its own.
bool Alike(const SDL_Surface* a, const SDL_Surface* b) {
    return a && b && a->w == b->w && a->h == b->h && a->format->format == b->format->format;
}

}  // namespace

GroundCache::~GroundCache() { Clear(); }

void GroundCache::Clear() {
    if (saved_) SDL_FreeSurface(saved_);
    saved_ = nullptr;
    kept_.Clear();
    last_.Clear();
}

bool GroundCache::Restore(SDL_Surface* pixels, const Key& key, int& drawn) const {
    if (!pixels || kept_.Empty() || !(key == kept_) || !Alike(saved_, pixels)) return false;
    if (SDL_MUSTLOCK(pixels) && SDL_LockSurface(pixels) != 0) return false;
    CopyRows(saved_, pixels);
    if (SDL_MUSTLOCK(pixels)) SDL_UnlockSurface(pixels);
    drawn = keptDrawn_;
    return true;
}

void GroundCache::Offer(SDL_Surface* pixels, const Key& key, int drawn) {
    if (!pixels || key.Empty()) return;
    // Keys offered as A, A are copied at the second A; A, B, A, B never are.
    if (!(key == last_)) {
        last_ = key;
        return;
    }
    if (key == kept_) return;
    if (!Alike(saved_, pixels)) {
        if (saved_) SDL_FreeSurface(saved_);
        saved_ = SDL_CreateRGBSurfaceWithFormat(0, pixels->w, pixels->h, 32, pixels->format->format);
        // The new surface holds no ground yet. With the key emptied first, a failed creation or
        // lock below leaves Restore refusing rather than handing out blank pixels.
        kept_.Clear();
        if (!saved_) return;
    }
    if (SDL_MUSTLOCK(pixels) && SDL_LockSurface(pixels) != 0) return;
    CopyRows(pixels, saved_);
    if (SDL_MUSTLOCK(pixels)) SDL_UnlockSurface(pixels);
    kept_ = key;
    keptDrawn_ = drawn;
}

}  // namespace engine
