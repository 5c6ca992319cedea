#include "engine/render/Renderer2D.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Drawable.h"
#include "engine/render/sdl/DrawListPainter.h"
#include "engine/render/sdl/SdlTarget.h"
#include "engine/render/sdl/TextureCache.h"

namespace engine {

static_assert(Renderer2D::kKeepFrames == TextureCache::kKeepFrames);

struct Renderer2D::Backend {
    explicit Backend(SDL_Renderer* renderer) : cache(renderer) {}
    TextureCache cache;
    DrawList frame;    // this frame's items, kept for the next frame's buffer
    DrawList scratch;  // everything there is, for preparing and keeping textures
};

namespace {

Uint8 ToByte(float channel) {
    float c = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
    return static_cast<Uint8>(std::lround(c * 255.0f));
}

void SetDrawColor(SDL_Renderer* r, Color c) {
    SDL_SetRenderDrawColor(r, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
}

SDL_Rect ToSdl(PixelRect r) { return {r.x, r.y, r.w, r.h}; }

// The picture of the bars: the camera's letterbox picture in its own shape, as large as covers
// the whole output, centred on it; `item` asks the cache for its (smaller) raster.
struct LetterboxArt {
    DrawItem item;
    SDL_FRect cover{};
};

std::optional<LetterboxArt> LetterboxArtFor(const ViewMapping& m, const Camera* camera) {
    if (!camera || camera->letterboxPicture.Empty() || m.Empty()) return std::nullopt;
    if (m.viewWidth >= m.outputWidth && m.viewHeight >= m.outputHeight) return std::nullopt;  // no bars
    const Vector2 shape = camera->letterboxPicture.Size();
    if (!(shape.x > 0.0f) || !(shape.y > 0.0f)) return std::nullopt;
    const float scale =
        std::max(static_cast<float>(m.outputWidth) / shape.x, static_cast<float>(m.outputHeight) / shape.y);
    const float w = shape.x * scale;
    const float h = shape.y * scale;
    if (!std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
    const float shrink =
        std::min(1.0f, static_cast<float>(Renderer2D::kLetterboxRasterSide) / std::max(w, h));
    LetterboxArt art;
    art.item.kind = DrawItem::Kind::Picture;
    art.item.picture = camera->letterboxPicture.Id();
    art.item.pixelWidth = std::max(1, static_cast<int>(std::lround(w * shrink)));
    art.item.pixelHeight = std::max(1, static_cast<int>(std::lround(h * shrink)));
    art.item.color = camera->letterboxTint;
    art.cover = {0.5f * (static_cast<float>(m.outputWidth) - w),
                 0.5f * (static_cast<float>(m.outputHeight) - h), w, h};
    return art;
}

}  // namespace

Renderer2D::Renderer2D(Engine& engine, RenderTarget target)
    : engine_(engine), target_(std::move(target)), backend_(std::make_unique<Backend>(RendererOf(target_))) {}

Renderer2D::~Renderer2D() = default;

Renderer2D& Renderer2D::Install(Engine& engine, RenderTarget target) {
    return engine.AddModule(std::make_unique<Renderer2D>(engine, std::move(target)));
}

void Renderer2D::BeginFrame(double /*gameTime*/) { ++frame_; }

ViewMapping Renderer2D::CurrentMapping() const {
    int w = 0;
    int h = 0;
    target_.OutputSize(w, h);
    Camera* camera = Camera::Main(engine_);
    return ViewMapping::Fit(w, h, camera ? camera->View() : CameraView{});
}

size_t Renderer2D::TextureCount() const { return backend_->cache.Count(); }

uint64_t Renderer2D::Rasterisations() const { return backend_->cache.Rasterisations(); }

void Renderer2D::DropTextures() { backend_->cache.Clear(); }

bool Renderer2D::ResizeHeadless(int width, int height) {
    if (!target_.IsHeadless()) return false;
    // The old renderer takes its textures with it: let them go while it is still there.
    backend_->cache.Clear();
    bool resized = ::engine::ResizeHeadless(target_, width, height);
    backend_->cache.Reset(RendererOf(target_));
    return resized;
}

void Renderer2D::Render() { Draw(); }

void Renderer2D::Redraw() { Draw(); }

void Renderer2D::Draw() {
    SDL_Renderer* r = RendererOf(target_);
    if (!r) return;
    mapping_ = CurrentMapping();
    drawnFrame_ = frame_;
    presentPending_ = true;
    lastDrawn_ = 0;

    // The bars first, over the whole output; then the view's own background, written as it is
    // (alpha included) so that a capture with alpha keeps a clear background clear.
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SetDrawColor(r, letterbox_);
    SDL_RenderClear(r);
    if (mapping_.Empty()) return;
    SDL_Rect view = ToSdl(mapping_.ViewRect());
    Camera* camera = Camera::Main(engine_);
    PaintLetterbox(camera);
    SetDrawColor(r, camera ? camera->backgroundColor : Color::Black());
    SDL_RenderFillRect(r, &view);

    DrawList& list = backend_->frame;
    list.Clear();
    for (Scene* scene : {&engine_.ActiveScene(), &engine_.PersistentScene()}) {
        for (const auto& o : scene->Objects()) {
            if (!o->IsAlive() || !o->IsLive() || !o->ActiveInHierarchy()) continue;
            for (const auto& c : o->Components()) {
                auto* d = dynamic_cast<const Drawable*>(c.get());
                if (d && d->IsAlive() && d->Enabled()) d->Submit(list, mapping_);
            }
        }
    }
    list.Sort();
    SDL_RenderSetClipRect(r, &view);
    lastDrawn_ = DrawListPainter(r, backend_->cache, mapping_).Paint(list);
    SDL_RenderSetClipRect(r, nullptr);
    // Items point into drawables that may be gone by the next frame.
    list.Clear();
    backend_->cache.EndFrame();
    if (backend_->cache.HasStale()) KeepWhatIsNeeded();
}

void Renderer2D::PaintLetterbox(const Camera* camera) {
    auto art = LetterboxArtFor(mapping_, camera);
    if (!art) return;
    // A picture that cannot be had leaves the plain colour: the bars are no place for magenta.
    const TextureCache::Raster* raster = backend_->cache.Get(art->item);
    if (!raster) return;
    SDL_Renderer* r = RendererOf(target_);
    const Color tint = art->item.color;
    SDL_SetTextureColorMod(raster->texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(raster->texture, ToByte(tint.a));
    SDL_SetTextureBlendMode(raster->texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(r, raster->texture, nullptr, &art->cover);
}

void Renderer2D::CollectEverything() {
    DrawList& list = backend_->scratch;
    list.Clear();
    const Scene* scenes[] = {&engine_.ActiveScene(), &engine_.PersistentScene(), &engine_.TemplateScene()};
    for (const Scene* scene : scenes) {
        for (const auto& o : scene->Objects()) {
            if (!o->IsAlive()) continue;
            for (const auto& c : o->Components()) {
                auto* d = dynamic_cast<const Drawable*>(c.get());
                if (d && d->IsAlive()) d->Submit(list, mapping_);
            }
        }
    }
}

void Renderer2D::KeepWhatIsNeeded() {
    // Only rasters that no drawable would draw at its current size go; the rest count as used.
    CollectEverything();
    for (const DrawItem& item : backend_->scratch.Items()) backend_->cache.Touch(item);
    backend_->scratch.Clear();
    backend_->cache.EvictStale();
}

void Renderer2D::AfterSceneLoad() {
    if (engine_.Drawing()) PrepareTextures();
}

void Renderer2D::PrepareTextures() {
    if (!target_.Valid()) return;
    ViewMapping drawn = mapping_;
    mapping_ = CurrentMapping();
    if (!mapping_.Empty()) {
        CollectEverything();
        for (const DrawItem& item : backend_->scratch.Items()) backend_->cache.Get(item);
        backend_->scratch.Clear();
        if (auto art = LetterboxArtFor(mapping_, Camera::Main(engine_))) backend_->cache.Get(art->item);
    }
    mapping_ = drawn;
}

void Renderer2D::Present() {
    if (!presentPending_) return;
    presentPending_ = false;
    target_.Present();
}

bool Renderer2D::EnsureDrawn() {
    if (!target_.Valid()) return false;
    if (drawnFrame_ != frame_) Draw();
    return !mapping_.Empty();
}

std::vector<uint8_t> Renderer2D::ReadPixels(int& width, int& height) {
    width = 0;
    height = 0;
    if (!EnsureDrawn()) return {};
    SDL_Rect view = ToSdl(mapping_.ViewRect());
    std::vector<uint8_t> pixels(static_cast<size_t>(view.w) * static_cast<size_t>(view.h) * 4);
    if (SDL_RenderReadPixels(RendererOf(target_), &view, SDL_PIXELFORMAT_RGBA32, pixels.data(), view.w * 4) !=
        0) {
        return {};
    }
    width = view.w;
    height = view.h;
    return pixels;
}

Image Renderer2D::CaptureImage() {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> pixels = ReadPixels(w, h);
    if (pixels.empty()) return {};
    return Image::FromRgba(w, h, std::move(pixels));
}

bool Renderer2D::CapturePng(const std::filesystem::path& file, bool withAlpha, CaptureArea area) {
    if (!EnsureDrawn()) return false;
    SDL_Rect taken = area == CaptureArea::View ? ToSdl(mapping_.ViewRect())
                                               : SDL_Rect{0, 0, mapping_.outputWidth, mapping_.outputHeight};
    Uint32 format = withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, taken.w, taken.h, withAlpha ? 32 : 24, format);
    if (!surface) return false;
    bool ok = SDL_RenderReadPixels(RendererOf(target_), &taken, format, surface->pixels, surface->pitch) == 0;
    if (ok && file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    ok = ok && IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
