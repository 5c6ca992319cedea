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

#include "render/PixelBytes.h"
#include "render/SvgInfo.h"
#include "render/sdl/FontCache.h"

namespace engine {

namespace {

// The weight is mixed in last, so one text in regular and bold gets two keys. Different texts can
// still share a hash; Find compares the text itself for that reason.
uint64_t HashText(const std::string& text, bool bold) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return (h ^ (bold ? 1u : 0u)) * 1099511628211ull;
}

// The result has to be a 32-bit format with alpha, the fallback included: AllOpaque reads whole
// 32-bit pixels and tests the alpha mask.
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

bool AllOpaque(const void* pixels, int width, int height, int pitch, Uint32 amask) {
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) +
                                                          static_cast<ptrdiff_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            if ((row[x] & amask) != amask) return false;
        }
    }
    return true;
}

bool AllOpaque(const SDL_Surface* s) { return AllOpaque(s->pixels, s->w, s->h, s->pitch, s->format->Amask); }

Uint32 AlphaMask(Uint32 format) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    return SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) == SDL_TRUE ? a : 0;
}

}  // namespace

// Width fills the upper 32 bits and height the lower, so 2 by 3 and 3 by 2 differ. The cast
// through uint32_t keeps a negative height from spreading its sign over the width.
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
    // Written here and now: nothing may be left for a job once the cache's owner goes.
    for (Unwritten& u : unwritten_) {
        if (files_) {
            Write(*files_, u);
        } else {
            SDL_FreeSurface(u.surface);
        }
    }
    unwritten_.clear();
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.raster.texture);
    textures_.clear();
    failed_.clear();
    // What was held was at the sizes of a renderer or an output that is no more.
    holds_.clear();
    held_.clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    placeholder_ = nullptr;
}

// Clear has to come before renderer_ changes, while the old textures can still be destroyed.
void TextureCache::Reset(SDL_Renderer* renderer) {
    Clear();
    renderer_ = renderer;
    format_ = FirstTextureFormat(renderer);
}

namespace {

// The size a picture is rasterised at.
int RasterWidth(const DrawItem& item) { return item.rasterWidth > 0 ? item.rasterWidth : item.pixelWidth; }
// A raster size of 0 or less means none is set, and the size on screen is used: rasterHeight 0
// with pixelHeight 120 gives 120.
int RasterHeight(const DrawItem& item) {
    return item.rasterHeight > 0 ? item.rasterHeight : item.pixelHeight;
}

}  // namespace

// The key holds what changes the raster. An image has only one, so its sizes are 0; a text puts
// its font size in the width field. Rectangles, empty images and empty texts have no key, and Get
// returns null for them.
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

// Keeps a raster that exists from going stale, without making one that does not.
void TextureCache::Touch(const DrawItem& item) {
    if (auto key = KeyOf(item)) {
        if (Entry* e = Find(*key, item)) e->lastUsed = frame_;
    }
}

void TextureCache::Hold(const std::string& owner, std::span<const DrawItem> items) {
    std::vector<Key>& keys = holds_[owner];
    keys.clear();
    for (const DrawItem& item : items) {
        if (auto key = KeyOf(item)) keys.push_back(*key);
    }
    held_.clear();
    for (const auto& [name, kept] : holds_) held_.insert(kept.begin(), kept.end());
    for (auto& [key, entry] : textures_) entry.held = held_.count(key) > 0;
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
    Entry entry{*raster, frame_, item.kind == DrawItem::Kind::Text ? *item.text : std::string(),
                !held_.empty() && held_.count(*key) > 0};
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
            Prepared made = PicturePixels(item, *source);
            if (!made.Made()) {
                ReportOnce(what, "cannot be rasterised (" + made.error + ")");
                return std::nullopt;
            }
            std::optional<Raster> raster;
            if (made.surface) {
                raster = Upload(made.surface, made.opaque);
                if (raster && made.unwritten && files_) {
                    made.unwritten->surface = made.surface;
                    unwritten_.push_back(*made.unwritten);
                } else {
                    SDL_FreeSurface(made.surface);
                }
            } else {
                raster = UploadPixels(made.kept.bytes.data(), made.kept.width, made.kept.height,
                                      made.kept.width * 4, made.opaque);
            }
            if (!raster) ReportOnce(what, std::string("cannot become a texture (") + SDL_GetError() + ")");
            return raster;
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
            TTF_Font* font = FontCache::Shared().Get(item.bold, item.fontPixels);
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

// Workers helping the loading thread with a scene's pictures: a few are enough, and a phone has
// few cores.
constexpr size_t kMostRasterHelpers = 7;

}  // namespace

TextureCache::Prepared TextureCache::RasterisePicture(const DrawItem& item, const std::string& source,
                                                      const RasterFileCache* files, uint32_t format) {
    Prepared made;
    const int w = RasterWidth(item);
    const int h = RasterHeight(item);
    const uint64_t hash = files ? RasterFileCache::HashOf(source) : 0;
    if (files) {
        if (auto kept = files->Read(hash, w, h, format)) {
            made.opaque = kept->opaque;
            made.kept = std::move(*kept);
            return made;
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    // For a raster folder, converted here once, for the upload and the file alike. Without one
    // the upload converts it: converted on the workers, a drawn headless run peaked 7 MiB higher
    // (the workers' heaps keep what they gave back).
    if (surface && files && surface->format->format != format) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    if (!surface) {
        made.error = SDL_GetError();
        return made;
    }
    made.surface = surface;
    made.opaque = AllOpaque(surface);
    // Kept in the renderer's format: the next start uploads the file's pixels as they are (one
    // with another renderer's format rasterises again and writes it anew).
    if (files) made.unwritten = Unwritten{hash, w, h, {surface->w, surface->h, format, made.opaque}, nullptr};
    return made;
}

void TextureCache::Write(const RasterFileCache& files, Unwritten& raster) {
    const SDL_Surface* surface = raster.surface;
    const size_t row = static_cast<size_t>(surface->w) * 4;
    const size_t bytes = row * static_cast<size_t>(surface->h);
    if (static_cast<size_t>(surface->pitch) == row) {
        files.Write(raster.hash, raster.width, raster.height, raster.shape,
                    {static_cast<const uint8_t*>(surface->pixels), bytes});
    } else {
        PixelBytes rows(bytes);
        for (int y = 0; y < surface->h; ++y) {
            std::memcpy(
                rows.data() + static_cast<size_t>(y) * row,
                static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch, row);
        }
        files.Write(raster.hash, raster.width, raster.height, raster.shape, rows.Span());
    }
    SDL_FreeSurface(raster.surface);
    raster.surface = nullptr;
}

void TextureCache::WriteRasterised() {
    if (unwritten_.empty()) return;
    if (!files_) {
        for (Unwritten& u : unwritten_) SDL_FreeSurface(u.surface);
        unwritten_.clear();
        return;
    }
    // The job owns what it writes, and a copy of the folder's names: the cache may go first.
    auto batch = std::make_shared<std::vector<Unwritten>>(std::move(unwritten_));
    unwritten_.clear();
    JobPool::Shared().Post([files = *files_, batch] {
        for (Unwritten& u : *batch) Write(files, u);
    });
}

TextureCache::Prepared TextureCache::PicturePixels(const DrawItem& item, const std::string& source) {
    Prepared made;
    bool prepared = false;
    if (auto key = KeyOf(item); key && !prepared_.empty()) {
        if (auto it = prepared_.find(*key); it != prepared_.end()) {
            made = std::move(it->second);
            prepared_.erase(it);
            prepared = true;
        }
    }
    if (!prepared) made = RasterisePicture(item, source, files_ ? &*files_ : nullptr, format_);
    if (made.kept.bytes.size() > 0) ++rasterFileReads_;
    return made;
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
    const uint32_t format = format_;
    // Each index writes only its own result, read here after the join.
    JobPool::Shared().ForEach(jobs.size(), kMostRasterHelpers, [&jobs, files, format](size_t i) {
        jobs[i].made = RasterisePicture(*jobs[i].item, *jobs[i].source, files, format);
    });
    // A picture that failed too: Get says why, and does not try again.
    for (Job& j : jobs) prepared_.emplace(j.key, std::move(j.made));
}

// Frees surfaces that were never collected. Failed pictures are stored with a null surface, which
// SDL_FreeSurface accepts.
void TextureCache::DropPrepared() {
    for (auto& [key, made] : prepared_) SDL_FreeSurface(made.surface);
    prepared_.clear();
}

std::optional<TextureCache::Raster> TextureCache::Upload(SDL_Surface* surface, std::optional<bool> opaque) {
    // In the renderer's own format, so that drawing it is a plain copy, not a conversion; a
    // surface already in it is uploaded as it is.
    if (surface->format->format == format_ && !SDL_MUSTLOCK(surface))
        return UploadPixels(surface->pixels, surface->w, surface->h, surface->pitch,
                            opaque ? *opaque : AllOpaque(surface));
    // SDL's software renderer hands out a streaming texture's own pixels (see AccessFor): the
    // conversion writes straight into them, sparing a screen-sized picture (the lost throw's, on
    // the game-over panel) a buffer of its size, zero-filled, then copied over.
    if (AccessFor(renderer_) == SDL_TEXTUREACCESS_STREAMING && !SDL_MUSTLOCK(surface) &&
        !SDL_ISPIXELFORMAT_INDEXED(surface->format->format) && !SDL_HasColorKey(surface))
        return UploadConverted(surface, opaque);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format_, 0);
    if (!converted) return std::nullopt;
    std::optional<Raster> r = UploadPixels(converted->pixels, converted->w, converted->h, converted->pitch,
                                           opaque ? *opaque : AllOpaque(converted));
    SDL_FreeSurface(converted);
    return r;
}

std::optional<TextureCache::Raster> TextureCache::UploadConverted(SDL_Surface* surface,
                                                                  std::optional<bool> opaque) {
    Raster r;
    r.width = surface->w;
    r.height = surface->h;
    r.texture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, r.width, r.height);
    if (!r.texture) return std::nullopt;
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(r.texture, nullptr, &pixels, &pitch) == 0;
    if (ok) {
        ok = SDL_ConvertPixels(r.width, r.height, surface->format->format, surface->pixels, surface->pitch,
                               format_, pixels, pitch) == 0;
        if (ok && !opaque) opaque = AllOpaque(pixels, r.width, r.height, pitch, AlphaMask(format_));
        SDL_UnlockTexture(r.texture);
    }
    if (!ok) {
        SDL_DestroyTexture(r.texture);
        return std::nullopt;
    }
    r.opaque = *opaque;
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(r.texture, SDL_ScaleModeLinear);
    return r;
}

std::optional<TextureCache::Raster> TextureCache::UploadPixels(const void* pixels, int width, int height,
                                                               int pitch, bool opaque) {
    Raster r;
    r.width = width;
    r.height = height;
    r.opaque = opaque;
    r.texture = SDL_CreateTexture(renderer_, format_, AccessFor(renderer_), r.width, r.height);
    const bool ok = r.texture && SDL_UpdateTexture(r.texture, nullptr, pixels, pitch) == 0;
    if (!ok) {
        if (r.texture) SDL_DestroyTexture(r.texture);
        return std::nullopt;
    }
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    // Turned and scaled rasters are resampled; linear keeps their edges smooth.
    SDL_SetTextureScaleMode(r.texture, SDL_ScaleModeLinear);
    return r;
}

// One magenta pixel, made on first use and kept until Clear. A failure is not remembered, so the
// next call tries again.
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
        if (!entry.held && frame_ - entry.lastUsed > kKeepFrames) return true;
    }
    return false;
}

void TextureCache::EvictStale() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.held && frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.raster.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
