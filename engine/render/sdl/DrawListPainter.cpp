#include "render/sdl/DrawListPainter.h"

#include <cmath>

#include <SDL.h>

#include "render/FillShape.h"
#include "render/sdl/BlendFill.h"
#include "render/sdl/TextureCache.h"
#include "render/sdl/TurnedBlit.h"
#include "render/sdl/UprightBlit.h"

namespace engine {

namespace {

// A faded rectangle of at least this many pixels is blended into the target directly.
constexpr int kLeastDirectBlendPixels = 64 * 64;

Uint8 ToByte(float channel) {
    float c = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
    return static_cast<Uint8>(std::lround(c * 255.0f));
}

bool Upright(const DrawItem& item) {
    return !item.flipX && !item.flipY && (item.angle < 1e-3f || item.angle > 360.0f - 1e-3f);
}

// Where an upright item at its own pixel size lands: on whole pixels, as Copy and Fill place it.
SDL_Rect UprightRect(const DrawItem& item) {
    return {static_cast<int>(std::lround(item.centre.x - 0.5f * static_cast<float>(item.pixelWidth))),
            static_cast<int>(std::lround(item.centre.y - 0.5f * static_cast<float>(item.pixelHeight))),
            item.pixelWidth, item.pixelHeight};
}

}  // namespace

bool DrawListPainter::Covers(const DrawItem& item) {
    if (item.kind == DrawItem::Kind::Text || item.clipped || !Upright(item)) return false;
    if (item.fill != FillMethod::None && !(item.fillAmount >= 1.0f)) return false;
    if (ToByte(item.color.a) != 255) return false;
    // Over all that later items may draw on: where widgets reach into the bars, an item of the
    // world (kept to the view) hides nothing there.
    if (!item.onCanvas && mapping_.FillsBeyondView()) return false;
    const PixelRect view = item.onCanvas ? mapping_.FillRect() : mapping_.ViewRect();
    const SDL_Rect at = UprightRect(item);
    if (at.x > view.x || at.y > view.y || at.x + at.w < view.x + view.w || at.y + at.h < view.y + view.h)
        return false;
    if (item.kind == DrawItem::Kind::Rect) return true;
    // Drawn anyway, so asking for its raster here rasterises nothing that would not be.
    const TextureCache::Raster* raster = cache_.Get(item);
    return raster && raster->opaque;
}

std::optional<size_t> DrawListPainter::LastCovering(const DrawList& list) {
    const auto& items = list.Items();
    for (size_t i = items.size(); i-- > 0;) {
        if (Covers(items[i])) return i;
    }
    return std::nullopt;
}

int DrawListPainter::Paint(const DrawList& list, size_t first, size_t end) {
    const PixelRect view = mapping_.ViewRect();
    const PixelRect fill = mapping_.FillRect();
    PixelRect current = view;
    int drawn = 0;
    const auto& items = list.Items();
    for (size_t i = first; i < items.size() && i < end; ++i) {
        const DrawItem& item = items[i];
        const PixelRect& reach = item.onCanvas ? fill : view;
        area_ = item.clipped ? reach.Intersect(item.clip) : reach;
        if (area_.Empty()) continue;
        // Clipped items come in runs (a scroll view's content), so the clip rarely changes.
        if (!(area_ == current)) {
            SetClip(area_);
            current = area_;
        }
        if (Draw(item)) ++drawn;
    }
    if (!(current == view)) SetClip(view);
    return drawn;
}

void DrawListPainter::SetClip(const PixelRect& area) {
    SDL_Rect r{area.x, area.y, area.w, area.h};
    SDL_RenderSetClipRect(renderer_, &r);
}

bool DrawListPainter::OffView(Vector2 c, float w, float h) const {
    // Off the view (or the item's clip) whatever its angle.
    float reach = 0.5f * std::sqrt(w * w + h * h);
    const PixelRect& view = area_;
    return c.x + reach < static_cast<float>(view.x) || c.x - reach > static_cast<float>(view.x + view.w) ||
           c.y + reach < static_cast<float>(view.y) || c.y - reach > static_cast<float>(view.y + view.h);
}

bool DrawListPainter::Draw(const DrawItem& item) {
    if (item.kind == DrawItem::Kind::Text) {
        const TextureCache::Raster* raster = cache_.Get(item);
        if (!raster) return false;
        // Drawn at its own size on whole pixels: a text raster is never resampled, but while its
        // widget passes through a motion.
        DrawItem placed = item;
        placed.pixelWidth = raster->width;
        placed.pixelHeight = raster->height;
        if (item.textScale != 1.0f && item.textScale > 0.0f) {
            placed.pixelWidth =
                static_cast<int>(std::lround(static_cast<float>(raster->width) * item.textScale));
            placed.pixelHeight =
                static_cast<int>(std::lround(static_cast<float>(raster->height) * item.textScale));
        }
        placed.angle = 0.0f;
        placed.flipX = placed.flipY = false;
        float shift = item.align == TextAlign::Left ? 0.5f : item.align == TextAlign::Right ? -0.5f : 0.0f;
        placed.centre.x += shift * static_cast<float>(placed.pixelWidth);
        if (OffView(placed.centre, static_cast<float>(placed.pixelWidth),
                    static_cast<float>(placed.pixelHeight)))
            return false;
        return Copy(placed, raster->texture, raster->opaque, true);
    }
    if (OffView(item.centre, static_cast<float>(item.pixelWidth), static_cast<float>(item.pixelHeight)))
        return false;
    const bool partial = item.fill != FillMethod::None && !(item.fillAmount >= 1.0f);
    if (partial && !(item.fillAmount > 0.0f)) return false;  // NaN too
    if (item.kind == DrawItem::Kind::Rect) return partial ? Geometry(item, nullptr, true) : Fill(item);
    if (const TextureCache::Raster* raster = cache_.Get(item)) {
        return partial ? Geometry(item, raster->texture, true)
                       : Copy(item, raster->texture, raster->opaque, true);
    }
    if (item.kind != DrawItem::Kind::Picture) return false;
    SDL_Texture* placeholder = cache_.Placeholder();
    if (!placeholder) return false;
    return partial ? Geometry(item, placeholder, false) : Copy(item, placeholder, false, false);
}

bool DrawListPainter::Geometry(const DrawItem& item, SDL_Texture* texture, bool tinted) {
    FillShape shape =
        FillShape::Of(item.centre, static_cast<float>(item.pixelWidth), static_cast<float>(item.pixelHeight),
                      item.fill, item.fillOrigin, item.fillClockwise, item.fillAmount);
    if (shape.count < 3) return false;
    SDL_Color c{255, 255, 255, ToByte(item.color.a)};
    if (tinted || !texture) c = {ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b), c.a};
    if (c.a == 0) return false;
    SDL_Vertex v[FillShape::kMaxPoints];
    for (int i = 0; i < shape.count; ++i) {
        v[i].position = {shape.points[i].x, shape.points[i].y};
        v[i].color = c;
        v[i].tex_coord = {shape.uv[i].x, shape.uv[i].y};
    }
    int indices[3 * (FillShape::kMaxPoints - 2)];
    int n = 0;
    for (int i = 1; i + 1 < shape.count; ++i) {
        indices[n++] = 0;
        indices[n++] = i;
        indices[n++] = i + 1;
    }
    if (texture) {
        // The vertices carry the tint; the texture's own modulation stays neutral.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        // Geometry without a texture takes its blending from the renderer's draw mode.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    return SDL_RenderGeometry(renderer_, texture, v, shape.count, indices, n) == 0;
}

bool DrawListPainter::Copy(const DrawItem& item, SDL_Texture* texture, bool opaque, bool tinted) {
    Uint8 alpha = ToByte(item.color.a);
    // Blending at alpha 0 keeps every pixel as it was; a turned copy would still cost its full
    // rotation.
    if (alpha == 0) return false;
    if (tinted) {
        SDL_SetTextureColorMod(texture, ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b));
    } else {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
    }
    SDL_SetTextureAlphaMod(texture, alpha);
    float w = static_cast<float>(item.pixelWidth);
    float h = static_cast<float>(item.pixelHeight);
    if (Upright(item)) {
        const bool blended = !(opaque && alpha == 255);
        SDL_SetTextureBlendMode(texture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        // Upright and at its own pixel size: lands on whole pixels, so the raster stays sharp.
        SDL_Rect dst = UprightRect(item);
        // SDL's unblended copy is a copy of rows already.
        if (blended && IntoPixels(texture, nullptr, 0.0, item, &dst)) return true;
        return SDL_RenderCopy(renderer_, texture, nullptr, &dst) == 0;
    }
    // A turned raster leaves uncovered corners that only blending keeps clear.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_FRect dst{item.centre.x - 0.5f * w, item.centre.y - 0.5f * h, w, h};
    // World angles turn counter-clockwise with y up; on screen y points down, so SDL's
    // clockwise angle is the negative.
    const double angle = -static_cast<double>(item.angle);
    if (IntoPixels(texture, &dst, angle, item, nullptr)) return true;
    return SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, nullptr,
                             static_cast<SDL_RendererFlip>(flip)) == 0;
}

bool DrawListPainter::IntoPixels(SDL_Texture* texture, const SDL_FRect* turned, double angle,
                                 const DrawItem& item, const SDL_Rect* upright) {
    if (!pixels_) return false;
    Uint32 format = 0;
    int access = 0;
    int w = 0;
    int h = 0;
    // A streaming texture of SDL's software renderer locks as the very pixels it draws from.
    if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    // At another size SDL scales the raster first: that is SDL's to do.
    if (upright && (upright->w != w || upright->h != h)) return false;
    Uint8 r = 255;
    Uint8 g = 255;
    Uint8 b = 255;
    Uint8 a = 255;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    // What SDL has queued lands first.
    SDL_RenderFlush(renderer_);
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &texels, &pitch) != 0) return false;
    const SDL_Rect area{area_.x, area_.y, area_.w, area_.h};
    const TurnedSource source{texels, w, h, pitch};
    const bool done =
        turned ? BlitTurnedArgb8888(source, pixels_, area, *turned, angle, item.flipX, item.flipY, r, g, b, a)
               : BlitUprightArgb8888(source, pixels_, area, upright->x, upright->y, r, g, b, a);
    SDL_UnlockTexture(texture);
    return done;
}

bool DrawListPainter::Fill(const DrawItem& item) {
    SDL_Color c{ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b), ToByte(item.color.a)};
    if (c.a == 0) return false;
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    float w = static_cast<float>(item.pixelWidth);
    float h = static_cast<float>(item.pixelHeight);
    if (Upright(item)) {
        SDL_Rect dst = UprightRect(item);
        // Only large ones: SDL's loop costs little on a spark or an icon.
        if (c.a != 255 && pixels_ && dst.w * dst.h >= kLeastDirectBlendPixels) {
            // What SDL has queued lands first; then the blend, within where this item may draw.
            SDL_RenderFlush(renderer_);
            SDL_Rect area{area_.x, area_.y, area_.w, area_.h};
            SDL_Rect shown;
            if (!SDL_IntersectRect(&dst, &area, &shown)) return true;
            if (BlendFillArgb8888(pixels_, shown, c.r, c.g, c.b, c.a)) return true;
        }
        return SDL_RenderFillRect(renderer_, &dst) == 0;
    }
    // Turned: two triangles about the centre, y down on screen.
    float radians = item.angle * 0.017453292519943295f;
    float cs = std::cos(radians);
    float sn = std::sin(radians);
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0] * w;
        float y = corners[i][1] * h;  // up in the world
        v[i].position = {item.centre.x + x * cs - y * sn, item.centre.y - (x * sn + y * cs)};
        v[i].color = c;
        v[i].tex_coord = {0.0f, 0.0f};
    }
    static const int kTriangles[6] = {0, 1, 2, 0, 2, 3};
    // Geometry takes its blending from the renderer's draw mode.
    return SDL_RenderGeometry(renderer_, nullptr, v, 4, kTriangles, 6) == 0;
}

}  // namespace engine
