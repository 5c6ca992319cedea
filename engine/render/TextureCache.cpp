/*
 * Hands out textures rasterised at the exact size asked for, making each on first use. Get looks
 * for a finished texture, then for the file's text, and only then rasterises; EndFrame moves the
 * frame counter by which unused textures are aged out. The cache owns its textures but only
 * borrows the renderer, which must outlive it.
 */
#include "engine/render/TextureCache.h"

#include <iostream>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/SvgInfo.h"

namespace engine {

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.texture);
    // File texts and reported paths are kept, so pictures asked for again are rasterised anew
    // without reading the disk.
    textures_.clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    placeholder_ = nullptr;
}

const std::optional<std::string>& TextureCache::Source(const std::string& path) {
    auto it = sources_.find(path);
    // A failed read is stored too, as nullopt, so a missing file is looked for once and not on
    // every frame. References into an unordered_map survive later insertions, so the returned one
    // stays good.
    if (it == sources_.end()) it = sources_.emplace(path, SvgInfo::ReadFile(path)).first;
    return it->second;
}

void TextureCache::ReportOnce(const std::string& path, const std::string& why) {
    // Keyed by path alone: once a picture has been reported, a second reason for it is not
    // printed.
    if (reported_.insert(path).second) {
        std::cerr << "whirlwood: picture " << path << " " << why << "; drawing a placeholder\n";
    }
}

SDL_Texture* TextureCache::Get(const std::filesystem::path& svg, int pixelWidth, int pixelHeight) {
    if (!renderer_ || pixelWidth <= 0 || pixelHeight <= 0) return nullptr;
    std::string path = svg.string();
    std::string key = path + '|' + std::to_string(pixelWidth) + '|' + std::to_string(pixelHeight);
    if (auto it = textures_.find(key); it != textures_.end()) {
        // Each hit renews the stamp that EndFrame compares, which keeps a texture in use from
        // being freed.
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    const auto& source = Source(path);
    if (!source) {
        ReportOnce(path, "is missing");
        return nullptr;
    }
    SDL_Texture* texture = Rasterise(path, *source, pixelWidth, pixelHeight);
    if (texture) textures_.emplace(std::move(key), Entry{texture, frame_});
    return texture;
}

SDL_Texture* TextureCache::Rasterise(const std::string& path, const std::string& svg, int pixelWidth,
                                     int pixelHeight) {
    // SDL reads these bytes in place, so `svg` must stay alive until the close below.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, pixelWidth, pixelHeight) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        ReportOnce(path, std::string("cannot be rasterised (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The texture has its own copy of the pixels, so the surface can go whether or not creation
    // succeeded.
    SDL_FreeSurface(surface);
    if (!texture) {
        ReportOnce(path, std::string("cannot become a texture (") + SDL_GetError() + ")");
        return nullptr;
    }
    ++rasterisations_;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Turned sprites are resampled; linear keeps their edges smooth.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* TextureCache::Placeholder() {
    // Made on first need and kept outside `textures_`, so EndFrame never ages it; only Clear frees
    // it.
    if (placeholder_ || !renderer_) return placeholder_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (placeholder_) SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
    return placeholder_;
}

void TextureCache::EndFrame() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A texture last used at frame 10 is kept at 190, a difference of 180, and freed at 191.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            // erase returns the next entry; advancing the erased iterator would be invalid.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
