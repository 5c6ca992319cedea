#include "engine/render/Renderer2D.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

Uint8 ToByte(float channel) {
    float c = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
    return static_cast<Uint8>(std::lround(c * 255.0f));
}

void SetDrawColor(SDL_Renderer* r, Color c) {
    SDL_SetRenderDrawColor(r, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
}

}  // namespace

Renderer2D::Renderer2D(Engine& engine, RenderTarget target)
    : engine_(engine), target_(std::move(target)), cache_(target_.Renderer()) {}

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

int Renderer2D::AddOverlay(Overlay overlay, int order) {
    int id = nextOverlayId_++;
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const OverlayEntry& e) { return o < e.order; });
    overlays_.insert(at, OverlayEntry{id, order, std::move(overlay)});
    return id;
}

void Renderer2D::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

void Renderer2D::CollectRenderers() {
    drawList_.clear();
    for (Scene* scene : {&engine_.ActiveScene(), &engine_.PersistentScene()}) {
        for (const auto& o : scene->Objects()) {
            if (!o->IsAlive() || !o->IsLive() || !o->ActiveInHierarchy()) continue;
            for (const auto& c : o->Components()) {
                auto* s = dynamic_cast<const SpriteRenderer*>(c.get());
                if (s && s->IsAlive() && s->Enabled() && !s->sprite.Empty()) drawList_.push_back(s);
            }
        }
    }
    std::sort(drawList_.begin(), drawList_.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->CreationSerial() < b->CreationSerial();
    });
}

void Renderer2D::Render() {
    SDL_Renderer* r = target_.Renderer();
    if (!r) return;
    int w = 0;
    int h = 0;
    target_.OutputSize(w, h);
    Camera* camera = Camera::Main(engine_);
    mapping_ = ViewMapping::Fit(w, h, camera ? camera->View() : CameraView{});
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
    SDL_Rect view = mapping_.ViewRect();
    SetDrawColor(r, camera ? camera->backgroundColor : Color::Black());
    SDL_RenderFillRect(r, &view);

    SDL_RenderSetClipRect(r, &view);
    CollectRenderers();
    for (const SpriteRenderer* s : drawList_) {
        if (DrawSprite(r, *s)) ++lastDrawn_;
    }
    drawList_.clear();
    // A layer may add or remove layers while it draws; this frame keeps the ones it began with.
    std::vector<OverlayEntry> layers = overlays_;
    for (const OverlayEntry& e : layers) {
        // Each layer starts from the same state, whatever the one before left behind.
        SDL_RenderSetClipRect(r, &view);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        e.draw(r, mapping_);
    }
    SDL_RenderSetClipRect(r, nullptr);
    cache_.EndFrame();
}

bool Renderer2D::DrawSprite(SDL_Renderer* r, const SpriteRenderer& s) {
    const Transform& t = s.GetTransform();
    Vector3 centre = t.TransformPoint({s.pivotOffset.x, s.pivotOffset.y, 0.0f});
    Vector3 scale = t.LossyScale();
    float ppu = mapping_.PixelsPerUnit();
    float w = s.sprite.Size().x * std::fabs(scale.x) * ppu;
    float h = s.sprite.Size().y * std::fabs(scale.y) * ppu;
    int pixelWidth = static_cast<int>(std::lround(w));
    int pixelHeight = static_cast<int>(std::lround(h));
    if (pixelWidth <= 0 || pixelHeight <= 0) return false;

    // Off the view whatever its angle: not worth a rasterisation.
    Vector2 c = mapping_.WorldToPixel(centre);
    float reach = 0.5f * std::sqrt(w * w + h * h);
    SDL_Rect view = mapping_.ViewRect();
    if (c.x + reach < static_cast<float>(view.x) || c.x - reach > static_cast<float>(view.x + view.w) ||
        c.y + reach < static_cast<float>(view.y) || c.y - reach > static_cast<float>(view.y + view.h)) {
        return false;
    }

    SDL_Texture* texture = cache_.Get(s.sprite.Path(), pixelWidth, pixelHeight);
    Uint8 alpha = ToByte(s.color.a);
    if (texture) {
        SDL_SetTextureColorMod(texture, ToByte(s.color.r), ToByte(s.color.g), ToByte(s.color.b));
    } else {
        texture = cache_.Placeholder();
        if (!texture) return false;
    }
    SDL_SetTextureAlphaMod(texture, alpha);

    float angle = t.EulerAngles().z;
    int flip = (scale.x < 0.0f ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0.0f ? SDL_FLIP_VERTICAL : 0);
    bool square = flip == 0 && (angle < 1e-3f || angle > 360.0f - 1e-3f);
    if (square) {
        // Upright and at its own pixel size: lands on whole pixels, so the raster stays sharp.
        SDL_Rect dst{static_cast<int>(std::lround(c.x - 0.5f * static_cast<float>(pixelWidth))),
                     static_cast<int>(std::lround(c.y - 0.5f * static_cast<float>(pixelHeight))), pixelWidth,
                     pixelHeight};
        return SDL_RenderCopy(r, texture, nullptr, &dst) == 0;
    }
    SDL_FRect dst{c.x - 0.5f * static_cast<float>(pixelWidth), c.y - 0.5f * static_cast<float>(pixelHeight),
                  static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
    // World angles turn counter-clockwise with y up; on screen y points down, so SDL's
    // clockwise angle is the negative.
    return SDL_RenderCopyExF(r, texture, nullptr, &dst, -static_cast<double>(angle), nullptr,
                             static_cast<SDL_RendererFlip>(flip)) == 0;
}

void Renderer2D::Present() {
    if (!presentPending_) return;
    presentPending_ = false;
    target_.Present();
}

bool Renderer2D::EnsureDrawn() {
    if (!target_.Valid()) return false;
    if (drawnFrame_ != frame_) Render();
    return !mapping_.Empty();
}

std::vector<uint8_t> Renderer2D::ReadPixels(int& width, int& height) {
    width = 0;
    height = 0;
    if (!EnsureDrawn()) return {};
    SDL_Rect view = mapping_.ViewRect();
    std::vector<uint8_t> pixels(static_cast<size_t>(view.w) * static_cast<size_t>(view.h) * 4);
    if (SDL_RenderReadPixels(target_.Renderer(), &view, SDL_PIXELFORMAT_RGBA32, pixels.data(), view.w * 4) !=
        0) {
        return {};
    }
    width = view.w;
    height = view.h;
    return pixels;
}

bool Renderer2D::CapturePng(const std::filesystem::path& file, bool withAlpha) {
    if (!EnsureDrawn()) return false;
    SDL_Rect view = mapping_.ViewRect();
    Uint32 format = withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, view.w, view.h, withAlpha ? 32 : 24, format);
    if (!surface) return false;
    bool ok = SDL_RenderReadPixels(target_.Renderer(), &view, format, surface->pixels, surface->pitch) == 0;
    if (ok && file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    ok = ok && IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
