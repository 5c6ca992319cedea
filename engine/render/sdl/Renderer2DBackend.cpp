/*
 * Carries out on SDL the steps of a frame that surround its draw list: clearing, filling,
 * clipping, tiling the bars, reusing a kept ground and reading pixels back. GroundItems builds the
 * key that RestoreGround and OfferGround look the ground up by, so it has to run before either.
 * Where the target's pixels can be reached as a surface they are used directly, after a flush that
 * lets queued drawing land; otherwise reading goes through the renderer and the ground is left
 * out.
 */
#include "render/sdl/Renderer2DBackend.h"

#include <cmath>
#include <cstring>

#include <SDL.h>

#include "render/sdl/DrawListPainter.h"
#include "render/sdl/PixelRead.h"
#include "render/sdl/SdlTarget.h"

namespace engine {

// The two constants are declared apart; if they drifted, textures would be evicted after another
// number of frames than Renderer2D states.
static_assert(Renderer2D::kKeepFrames == TextureCache::kKeepFrames);

namespace {

// Clamps first, so the cast cannot wrap, then rounds to nearest: 1.2 gives 255, and 0.5 gives
// 127.5, which becomes 128.
Uint8 ToByte(float channel) {
    float c = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
    return static_cast<Uint8>(std::lround(c * 255.0f));
}

void SetDrawColor(SDL_Renderer* r, Color c) {
    SDL_SetRenderDrawColor(r, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
}

SDL_Rect ToSdl(PixelRect r) { return {r.x, r.y, r.w, r.h}; }

// The surface stays its owner's and must not be freed here. Null means the pixels cannot be
// reached directly, and callers need another way or give up.
SDL_Surface* PixelsOf(const RenderTarget& target) {
    if (target.IsHeadless()) return target.State()->surface;
    // A window that SDL's software renderer draws: it draws on the window's own surface.
    SDL_Renderer* r = RendererOf(target);
    SDL_RendererInfo info{};
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strcmp(info.name, "software") != 0)
        return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(r);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

}  // namespace

Renderer2D::Backend::Backend(const RenderTarget& target) : cache(RendererOf(target)) {
    frame.Reserve(kFrameItems);
    scratch.Reserve(kEverythingItems);
}

bool Renderer2D::Backend::Begin(const RenderTarget& target, Color color) {
    SDL_Renderer* r = RendererOf(target);
    if (!r) return false;
    // Clip and blend mode stay on the renderer from one drawing to the next, so both are set again
    // here.
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SetDrawColor(r, color);
    return true;
}

void Renderer2D::Backend::Clear(const RenderTarget& target) {
    if (SDL_Renderer* r = RendererOf(target)) SDL_RenderClear(r);
}

void Renderer2D::Backend::Fill(const RenderTarget& target, PixelRect rect, Color color) {
    SDL_Renderer* r = RendererOf(target);
    if (!r) return;
    // This replaces the colour given to Begin: a Clear after a Fill uses the Fill's colour.
    SetDrawColor(r, color);
    const SDL_Rect filled = ToSdl(rect);
    SDL_RenderFillRect(r, &filled);
}

void Renderer2D::Backend::Clip(const RenderTarget& target, const PixelRect* rect) {
    SDL_Renderer* r = RendererOf(target);
    if (!r) return;
    if (!rect) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    const SDL_Rect clip = ToSdl(*rect);
    SDL_RenderSetClipRect(r, &clip);
}

std::optional<size_t> Renderer2D::Backend::LastCovering(const RenderTarget& target,
                                                        const ViewMapping& mapping) {
    // Made anew for each call, so it works on the renderer and surface the target has now, even
    // after a Resize.
    DrawListPainter painter(RendererOf(target), cache, mapping, PixelsOf(target));
    return painter.LastCovering(frame);
}

int Renderer2D::Backend::Paint(const RenderTarget& target, const ViewMapping& mapping, size_t first,
                               size_t end) {
    DrawListPainter painter(RendererOf(target), cache, mapping, PixelsOf(target));
    return painter.Paint(frame, first, end);
}

// Counts an unbroken run: if items 2 and 3 qualify and item 4 is text, a `first` of 2 returns 2.
size_t Renderer2D::Backend::GroundItems(const RenderTarget& target, size_t first) {
    SDL_Surface* pixels = PixelsOf(target);
    if (!pixels || !pixels->format) return 0;
    const Uint32 format = pixels->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return 0;
    // Surface, size and format come first, so a ground kept from another output does not match.
    // The key is only added to here; it must start empty each frame.
    groundKey.Add(pixels);
    groundKey.Add(pixels->w);
    groundKey.Add(pixels->h);
    groundKey.Add(format);
    const auto& items = frame.Items();
    size_t count = 0;
    for (size_t i = first; i < items.size() && count < kGroundItems; ++i, ++count) {
        const DrawItem& item = items[i];
        // Written as negated comparisons so that a NaN angle or alpha ends the run too.
        if (item.kind != DrawItem::Kind::Picture || item.clipped || item.flipX || item.flipY ||
            !(item.angle == 0.0f) || item.fill != FillMethod::None || !(item.color.a > 0.0f))
            break;
        // Asked for as painting asks, so it counts as used alike.
        const TextureCache::Raster* raster = cache.Get(item);
        // Leaves before anything of this item is added, so the key describes exactly the items
        // counted.
        if (!raster) break;
        groundKey.Add(item.picture);
        groundKey.Add(item.centre.x);
        groundKey.Add(item.centre.y);
        groundKey.Add(item.pixelWidth);
        groundKey.Add(item.pixelHeight);
        for (float channel : {item.color.r, item.color.g, item.color.b, item.color.a}) groundKey.Add(channel);
        groundKey.Add(item.onCanvas ? 1 : 0);
        groundKey.Add(raster->texture);
        groundKey.Add(raster->width);
        groundKey.Add(raster->height);
    }
    return count;
}

bool Renderer2D::Backend::RestoreGround(const RenderTarget& target, int& drawn) {
    SDL_Surface* pixels = PixelsOf(target);
    if (!pixels) return false;
    // Whatever SDL holds queued lands first.
    SDL_RenderFlush(RendererOf(target));
    return ground.Restore(pixels, groundKey, drawn);
}

void Renderer2D::Backend::OfferGround(const RenderTarget& target, int drawn) {
    SDL_Surface* pixels = PixelsOf(target);
    if (!pixels) return;
    // Without this the surface could still lack part of the ground just painted.
    SDL_RenderFlush(RendererOf(target));
    ground.Offer(pixels, groundKey, drawn);
}

void Renderer2D::Backend::PaintTiles(const RenderTarget& target, const TextureCache::Raster& raster,
                                     Color tint, Color under, Vector2 centre, float width, float height,
                                     int across, int up) {
    SDL_Renderer* r = RendererOf(target);
    if (!r) return;
    SDL_SetTextureColorMod(raster.texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(raster.texture, ToByte(tint.a));
    // An opaque picture at full alpha over opaque bars is the same copied as blended, and a copy is
    // far cheaper; the mirrored tiles take SDL's turning path, whose edges only blending keeps.
    const bool copied = raster.opaque && ToByte(tint.a) == 255 && ToByte(under.a) == 255;
    // The middle tile too: a picture of another size than the view shows beside it.
    for (int j = -up; j <= up; ++j) {
        for (int i = -across; i <= across; ++i) {
            // Tiles meet edge to edge: with a centre of 400 and a width of 200, tile 0 starts at
            // 300 and tile 1 at 500.
            SDL_FRect tile{centre.x + (static_cast<float>(i) - 0.5f) * width,
                           centre.y + (static_cast<float>(j) - 0.5f) * height, width, height};
            // Tested against 0, not 1, because -1 % 2 is -1 in C++. Tile (1, 1) is mirrored both
            // ways.
            int flip = (i % 2 != 0 ? SDL_FLIP_HORIZONTAL : 0) | (j % 2 != 0 ? SDL_FLIP_VERTICAL : 0);
            SDL_SetTextureBlendMode(raster.texture,
                                    copied && flip == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopyExF(r, raster.texture, nullptr, &tile, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
    }
}

std::vector<uint8_t> Renderer2D::Backend::Read(const RenderTarget& target, PixelRect area, bool opaque) {
    SDL_Renderer* r = RendererOf(target);
    if (!r || area.Empty()) return {};
    SDL_Rect taken = ToSdl(area);
    // Four bytes a pixel, rows without padding: 10 x 5 pixels take 200 bytes. Widened before
    // multiplying, so a large area does not overflow int.
    std::vector<uint8_t> pixels(static_cast<size_t>(taken.w) * static_cast<size_t>(taken.h) * 4);
    if (SDL_Surface* surface = PixelsOf(target)) {
        // What SDL holds queued lands first.
        SDL_RenderFlush(r);
        // When the surface cannot be read this way, the renderer's own reading below is tried.
        if (ReadRgba32(surface, taken, pixels.data(), opaque)) return pixels;
    }
    if (SDL_RenderReadPixels(r, &taken, SDL_PIXELFORMAT_RGBA32, pixels.data(), taken.w * 4) != 0) return {};
    if (opaque) {
        // RGBA32 is a byte order, so alpha is the fourth byte on every platform: 3, 7, 11 and so
        // on.
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    }
    return pixels;
}

bool Renderer2D::Backend::Resize(RenderTarget& target, int width, int height) {
    // The old renderer takes its textures with it: let them go while it is still there.
    ground.Clear();
    cache.Clear();
    const bool resized = ::engine::ResizeHeadless(target, width, height);
    // Done after a failed resize as well: the target then keeps its old renderer, and the emptied
    // cache fills again from it.
    cache.Reset(RendererOf(target));
    return resized;
}

}  // namespace engine
