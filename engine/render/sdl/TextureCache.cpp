#include "render/sdl/TextureCache.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/jobs/JobPool.h"
#include "engine/platform/FileReader.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

#include "render/SvgInfo.h"

namespace engine {

namespace {

uint64_t HashText(const std::string& text, bool bold) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return (h ^ (bold ? 1u : 0u)) * 1099511628211ull;
}

uint32_t FirstTextureFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            Uint32 f = info.texture_formats[i];
            // The first one, as long as it can hold alpha and is plain 32-bit pixels.
            if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_BITSPERPIXEL(f) == 32 && SDL_ISPIXELFORMAT_ALPHA(f))
                return f;
        }
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

// SDL's software renderer keeps a texture's pixels in a surface of its own, and locking a
// streaming texture there hands out those very pixels, at no cost: the painter then blends turned
// rasters from them itself (see TurnedBlit). Elsewhere a streaming texture would keep a second
// copy of its pixels.
int AccessFor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    const bool software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                          std::strcmp(info.name, "software") == 0;
    return software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
}

bool AllOpaque(const SDL_Surface* s) {
    const Uint32 amask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & amask) != amask) return false;
        }
    }
    return true;
}

}  // namespace

size_t TextureCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.id * 0x9e3779b97f4a7c15ull;
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.width)) << 32 | static_cast<uint32_t>(k.height)) +
         0x632be59bd9b4e019ull + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k.kind) + (h << 6);
    return static_cast<size_t>(h);
}

TextureCache::TextureCache(SDL_Renderer* renderer)
    : renderer_(renderer), format_(FirstTextureFormat(renderer)) {}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    DropPrepared();
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.raster.texture);
    textures_.clear();
    failed_.clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    placeholder_ = nullptr;
}

void TextureCache::Reset(SDL_Renderer* renderer) {
    Clear();
    renderer_ = renderer;
    format_ = FirstTextureFormat(renderer);
}

namespace {

// The size a picture is rasterised at.
int RasterWidth(const DrawItem& item) { return item.rasterWidth > 0 ? item.rasterWidth : item.pixelWidth; }
int RasterHeight(const DrawItem& item) {
    return item.rasterHeight > 0 ? item.rasterHeight : item.pixelHeight;
}

}  // namespace

std::optional<TextureCache::Key> TextureCache::KeyOf(const DrawItem& item) {
    switch (item.kind) {
        case DrawItem::Kind::Picture:
            return Key{item.picture, RasterWidth(item), RasterHeight(item), item.kind};
        case DrawItem::Kind::Image:
            if (!item.image || item.image->Empty()) return std::nullopt;
            return Key{item.image->Id(), 0, 0, item.kind};
        case DrawItem::Kind::Text:
            if (!item.text || item.text->empty()) return std::nullopt;
            return Key{HashText(*item.text, item.bold), item.fontPixels, 0, item.kind};
        case DrawItem::Kind::Rect:
            break;
    }
    return std::nullopt;
}

TextureCache::Entry* TextureCache::Find(const Key& key, const DrawItem& item) {
    auto it = textures_.find(key);
    if (it == textures_.end()) return nullptr;
    // Two texts of one hash: the raster is the other one's.
    if (item.kind == DrawItem::Kind::Text && it->second.text != *item.text) return nullptr;
    return &it->second;
}

void TextureCache::Touch(const DrawItem& item) {
    if (auto key = KeyOf(item)) {
        if (Entry* e = Find(*key, item)) e->lastUsed = frame_;
    }
}

const TextureCache::Raster* TextureCache::Get(const DrawItem& item) {
    if (!renderer_) return nullptr;
    auto key = KeyOf(item);
    if (!key) return nullptr;
    if (Entry* e = Find(*key, item)) {
        e->lastUsed = frame_;
        return &e->raster;
    }
    if (item.kind == DrawItem::Kind::Picture && (RasterWidth(item) <= 0 || RasterHeight(item) <= 0))
        return nullptr;
    if (item.kind != DrawItem::Kind::Text && failed_.count(*key)) return nullptr;
    std::optional<Raster> raster = Make(item);
    if (!raster) {
        if (item.kind != DrawItem::Kind::Text) failed_.insert(*key);
        return nullptr;
    }
    ++rasterisations_;
    auto old = textures_.find(*key);
    if (old != textures_.end()) {
        SDL_DestroyTexture(old->second.raster.texture);
        textures_.erase(old);
    }
    Entry entry{*raster, frame_, item.kind == DrawItem::Kind::Text ? *item.text : std::string()};
    return &textures_.emplace(*key, std::move(entry)).first->second.raster;
}

const std::optional<std::string>& TextureCache::Source(uint32_t picture) {
    auto it = sources_.find(picture);
    if (it == sources_.end()) {
        FileReader::Status status{};
        std::string reason;
        it = sources_
                 .emplace(picture, SvgInfo::ReadFile(Sprite::PathOf(Sprite::NameOf(picture)), status, reason))
                 .first;
        if (status == FileReader::Status::Unreadable || status == FileReader::Status::TooLarge)
            unreadable_.emplace(picture, std::move(reason));
    }
    return it->second;
}

void TextureCache::ReportOnce(const std::string& what, const std::string& why) {
    if (reported_.insert(what).second) std::cerr << "whirlwood: " << what << " " << why << "\n";
}

std::optional<TextureCache::Raster> TextureCache::Make(const DrawItem& item) {
    SDL_Surface* surface = nullptr;
    std::string what;
    switch (item.kind) {
        case DrawItem::Kind::Picture: {
            what = "picture " + Sprite::PathOf(Sprite::NameOf(item.picture)).string();
            const auto& source = Source(item.picture);
            if (!source) {
                const auto unreadable = unreadable_.find(item.picture);
                ReportOnce(what, unreadable == unreadable_.end()
                                     ? "is missing; drawing a placeholder"
                                     : "cannot be read (" + unreadable->second + "); drawing a placeholder");
                return std::nullopt;
            }
            surface = PictureSurface(item, *source);
            break;
        }
        case DrawItem::Kind::Image: {
            what = "image " + std::to_string(item.image->Id());
            // SDL only reads the pixels here; the surface is converted (copied) before it goes.
            void* pixels = const_cast<uint8_t*>(item.image->Rgba().data());
            surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, item.image->Width(), item.image->Height(),
                                                         32, item.image->Width() * 4, SDL_PIXELFORMAT_RGBA32);
            break;
        }
        case DrawItem::Kind::Text: {
            what = "text at " + std::to_string(item.fontPixels) + " pixels";
            TTF_Font* font = fonts_.Get(item.bold, item.fontPixels);
            if (!font) return std::nullopt;
            surface = TTF_RenderUTF8_Blended(font, item.text->c_str(), SDL_Color{255, 255, 255, 255});
            break;
        }
        case DrawItem::Kind::Rect:
            return std::nullopt;
    }
    if (!surface) {
        ReportOnce(what, std::string("cannot be rasterised (") + SDL_GetError() + ")");
        return std::nullopt;
    }
    // An image has already looked at every alpha it holds.
    std::optional<Raster> raster = Upload(
        surface, item.kind == DrawItem::Kind::Image ? std::optional(item.image->Opaque()) : std::nullopt);
    SDL_FreeSurface(surface);
    if (!raster) ReportOnce(what, std::string("cannot become a texture (") + SDL_GetError() + ")");
    return raster;
}

bool TextureCache::SetRasterFolder(const std::filesystem::path& folder, const std::filesystem::path& root,
                                   std::string& reason) {
    files_.emplace(folder, root);
    if (!files_->Usable(reason)) {
        files_.reset();
        return false;
    }
    // Sizes left behind by resized windows and edited pictures go before the folder grows large.
    files_->Prune(kRasterFolderBytes);
    return true;
}

namespace {

// The picture at its raster size: from the raster folder when it is there whole, else
// rasterised (and then kept there). Touches nothing but the folder, so that several can run at
// once.
SDL_Surface* RasterisePicture(const DrawItem& item, const std::string& source, const RasterFileCache* files,
                              bool& fromFile) {
    fromFile = false;
    const int w = RasterWidth(item);
    const int h = RasterHeight(item);
    const uint64_t hash = files ? RasterFileCache::HashOf(source) : 0;
    if (files) {
        if (auto kept = files->Read(hash, w, h)) {
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormat(0, kept->width, kept->height, 32, SDL_PIXELFORMAT_RGBA32);
            if (s) {
                const size_t row = static_cast<size_t>(kept->width) * 4;
                for (int y = 0; y < kept->height; ++y) {
                    std::memcpy(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                                kept->rgba.data() + static_cast<size_t>(y) * row, row);
                }
                fromFile = true;
                return s;
            }
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface || !files) return surface;
    // Kept as plain RGBA rows, whatever the renderer's format: the next run may have another.
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
        RasterFileCache::Pixels kept{rgba->w, rgba->h, {}};
        const size_t row = static_cast<size_t>(rgba->w) * 4;
        kept.rgba.resize(row * static_cast<size_t>(rgba->h));
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(kept.rgba.data() + static_cast<size_t>(y) * row,
                        static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                        row);
        }
        SDL_FreeSurface(rgba);
        files->Write(hash, w, h, kept);
    }
    return surface;
}

// Workers helping the loading thread with a scene's pictures: a few are enough, and a phone has
// few cores.
constexpr size_t kMostRasterHelpers = 7;

}  // namespace

SDL_Surface* TextureCache::PictureSurface(const DrawItem& item, const std::string& source) {
    bool fromFile = false;
    if (auto key = KeyOf(item); key && !prepared_.empty()) {
        if (auto it = prepared_.find(*key); it != prepared_.end()) {
            Prepared made = std::move(it->second);
            prepared_.erase(it);
            // SDL's errors belong to the thread that met them: the reason is said again here.
            if (!made.surface) SDL_SetError("%s", made.error.c_str());
            if (made.surface && made.fromFile) ++rasterFileReads_;
            return made.surface;
        }
    }
    SDL_Surface* surface = RasterisePicture(item, source, files_ ? &*files_ : nullptr, fromFile);
    if (surface && fromFile) ++rasterFileReads_;
    return surface;
}

void TextureCache::Prepare(std::span<const DrawItem> items) {
    if (!renderer_) return;
    struct Job {
        Key key;
        const DrawItem* item = nullptr;
        const std::string* source = nullptr;
        Prepared made;
    };
    std::vector<Job> jobs;
    for (const DrawItem& item : items) {
        if (item.kind != DrawItem::Kind::Picture) continue;
        auto key = KeyOf(item);
        if (!key || key->width <= 0 || key->height <= 0) continue;
        if (textures_.count(*key) || failed_.count(*key) || prepared_.count(*key)) continue;
        if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.key == *key; })) continue;
        const auto& source = Source(item.picture);
        if (!source) continue;
        jobs.push_back({*key, &item, &*source, {}});
    }
    // One picture gains nothing from a helper.
    if (jobs.size() < 2) return;
    const RasterFileCache* files = files_ ? &*files_ : nullptr;
    // Each index writes only its own result, read here after the join.
    JobPool::Shared().ForEach(jobs.size(), kMostRasterHelpers, [&jobs, files](size_t i) {
        Prepared& made = jobs[i].made;
        made.surface = RasterisePicture(*jobs[i].item, *jobs[i].source, files, made.fromFile);
        if (!made.surface) made.error = SDL_GetError();
    });
    // A picture that failed too: Get says why, and does not try again.
    for (Job& j : jobs) prepared_.emplace(j.key, std::move(j.made));
}

void TextureCache::DropPrepared() {
    for (auto& [key, made] : prepared_) SDL_FreeSurface(made.surface);
    prepared_.clear();
}

std::optional<TextureCache::Raster> TextureCache::Upload(SDL_Surface* surface, std::optional<bool> opaque) {
    // In the renderer's own format, so that drawing it is a plain copy, not a conversion.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format_, 0);
    if (!converted) return std::nullopt;
    Raster r;
    r.width = converted->w;
    r.height = converted->h;
    r.opaque = opaque ? *opaque : AllOpaque(converted);
    r.texture = SDL_CreateTexture(renderer_, format_, AccessFor(renderer_), r.width, r.height);
    bool ok = r.texture && SDL_UpdateTexture(r.texture, nullptr, converted->pixels, converted->pitch) == 0;
    SDL_FreeSurface(converted);
    if (!ok) {
        if (r.texture) SDL_DestroyTexture(r.texture);
        return std::nullopt;
    }
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    // Turned and scaled rasters are resampled; linear keeps their edges smooth.
    SDL_SetTextureScaleMode(r.texture, SDL_ScaleModeLinear);
    return r;
}

SDL_Texture* TextureCache::Placeholder() {
    if (placeholder_ || !renderer_) return placeholder_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (placeholder_) SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
    return placeholder_;
}

bool TextureCache::HasStale() const {
    for (const auto& [key, entry] : textures_) {
        if (frame_ - entry.lastUsed > kKeepFrames) return true;
    }
    return false;
}

void TextureCache::EvictStale() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.raster.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
