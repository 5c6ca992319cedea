#include "engine/render/Renderer2D.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/jobs/JobPool.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"

#include "render/DrawList.h"
#include "render/sdl/Renderer2DBackend.h"

namespace engine {

namespace {

// The picture of the bars: the camera's letterbox picture at the size it has in the world,
// laid edge to edge from the view outwards, every other one mirrored, so that what runs across
// the view's edges (the grain of the wood, a gradient) runs on into the bars without a seam.
// `item` is one tile's raster: a picture the view also shows at that size shares it.
struct LetterboxArt {
    DrawItem item;
    float width = 0.0f;  // one tile, output pixels
    float height = 0.0f;
    int across = 0;  // tiles each side of the view's own, across and up
    int up = 0;
};

// More than this many tiles each way would be a very wide or tall output; the bars beyond them
// keep the plain colour.
constexpr int kMostLetterboxTiles = 16;

std::optional<LetterboxArt> LetterboxArtFor(const ViewMapping& m, const Camera* camera) {
    if (!camera || camera->letterboxPicture.Empty() || m.Empty()) return std::nullopt;
    if (m.viewWidth >= m.outputWidth && m.viewHeight >= m.outputHeight) return std::nullopt;  // no bars
    const Vector2 size = camera->letterboxPicture.Size();
    const float ppu = m.PixelsPerUnit();
    LetterboxArt art;
    art.width = size.x * ppu;
    art.height = size.y * ppu;
    // Too small to tile (or NaN), or too large to rasterise.
    constexpr float kLargest = 16384.0f;
    if (!(art.width >= 1.0f && art.height >= 1.0f && art.width <= kLargest && art.height <= kLargest))
        return std::nullopt;
    // Tiles each side of the one centred on the view, to reach the output's edge (`half` away
    // from the centre); less than a quarter of a pixel left over needs none.
    auto tilesFor = [](float half, float tile) {
        float beyond = std::ceil((half - 0.5f * tile - 0.25f) / tile);
        return static_cast<int>(std::clamp(beyond, 0.0f, static_cast<float>(kMostLetterboxTiles)));
    };
    art.across = tilesFor(0.5f * static_cast<float>(m.outputWidth), art.width);
    art.up = tilesFor(0.5f * static_cast<float>(m.outputHeight), art.height);
    art.item.kind = DrawItem::Kind::Picture;
    art.item.picture = camera->letterboxPicture.Id();
    art.item.pixelWidth = static_cast<int>(std::lround(art.width));
    art.item.pixelHeight = static_cast<int>(std::lround(art.height));
    // Where the widgets fill the screen the picture is the screen's own backdrop, not a frame.
    art.item.color = m.FillsBeyondView() ? Color::White() : camera->letterboxTint;
    return art;
}

}  // namespace

Renderer2D::Renderer2D(Engine& engine, RenderTarget target)
    : engine_(engine), target_(std::move(target)), backend_(std::make_unique<Backend>(target_)) {}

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

bool Renderer2D::SetRasterFolder(const std::filesystem::path& folder, const std::filesystem::path& root,
                                 std::string& reason) {
    return backend_->cache.SetRasterFolder(folder, root, reason);
}

uint64_t Renderer2D::RasterFileReads() const { return backend_->cache.RasterFileReads(); }

bool Renderer2D::ResizeHeadless(int width, int height) {
    if (!target_.IsHeadless()) return false;
    return backend_->Resize(target_, width, height);
}

void Renderer2D::Render() {
    if (startedDue_) PrepareStarted();
    Draw();
}

void Renderer2D::Redraw() { Draw(); }

void Renderer2D::DrawAs(const ViewMapping& mapping, bool endsFrame) {
    if (!Backend::Begin(target_, letterbox_)) return;
    mapping_ = mapping;
    drawnFrame_ = frame_;
    presentPending_ = true;
    lastDrawn_ = 0;

    if (mapping_.Empty()) {
        Backend::Clear(target_);
        return;
    }
    DrawList& list = backend_->frame;
    list.Clear();
    for (Scene* scene : {&engine_.ActiveScene(), &engine_.PersistentScene()}) {
        for (const auto& o : scene->Objects()) {
            if (!o->IsAlive() || !o->IsLive() || !o->ActiveInHierarchy()) continue;
            for (const auto& c : o->Components()) {
                auto* d = c->As<const Drawable>();
                if (d && d->IsAlive() && d->Enabled()) d->Submit(list, mapping_);
            }
        }
    }
    list.Sort();
    // What lies under an item that writes the whole view opaque is never seen: neither the
    // background nor the items before it are drawn (the bars still are).
    const std::optional<size_t> covering = backend_->LastCovering(target_, mapping_);
    const bool barsShow =
        mapping_.viewWidth < mapping_.outputWidth || mapping_.viewHeight < mapping_.outputHeight;

    const PixelRect view = mapping_.ViewRect();
    Camera* camera = Camera::Main(engine_);
    const size_t first = covering.value_or(0);
    const Color background = camera ? camera->backgroundColor : Color::Black();
    // The ground (the bars, the background and the still pictures over them) is put back as the
    // last frames painted it, when nothing it is made from has changed.
    GroundCache::Key& key = backend_->groundKey;
    key.Clear();
    const size_t still = backend_->GroundItems(target_, first);
    if (still > 0) {
        for (int word :
             {mapping_.outputWidth, mapping_.outputHeight, mapping_.viewX, mapping_.viewY, mapping_.viewWidth,
              mapping_.viewHeight, mapping_.fillX, mapping_.fillY, mapping_.fillWidth, mapping_.fillHeight,
              covering ? 1 : 0, barsShow ? 1 : 0, static_cast<int>(first)})
            key.Add(word);
        for (float word : {mapping_.camera.centre.x, mapping_.camera.centre.y,
                           mapping_.camera.orthographicSize, letterbox_.r, letterbox_.g, letterbox_.b,
                           letterbox_.a, background.r, background.g, background.b, background.a})
            key.Add(word);
        if (auto art = LetterboxArtFor(mapping_, camera)) {
            const TextureCache::Raster* raster = backend_->cache.Get(art->item);
            key.Add(raster ? raster->texture : nullptr);
            for (float word : {art->width, art->height, art->item.color.r, art->item.color.g,
                               art->item.color.b, art->item.color.a})
                key.Add(word);
            key.Add(art->across);
            key.Add(art->up);
        }
    }
    int groundDrawn = 0;
    if (still > 0 && backend_->RestoreGround(target_, groundDrawn)) {
        Backend::Clip(target_, &view);
        lastDrawn_ = groundDrawn + backend_->Paint(target_, mapping_, first + still);
        Backend::Clip(target_, nullptr);
    } else {
        // The bars first, over the whole output; then the view's own background, written as it
        // is (alpha included) so that a capture with alpha keeps a clear background clear.
        if (!covering || barsShow) Backend::Clear(target_);
        PaintLetterbox(camera);
        if (!covering) Backend::Fill(target_, view, background);

        Backend::Clip(target_, &view);
        lastDrawn_ = backend_->Paint(target_, mapping_, first, first + still);
        if (still > 0) backend_->OfferGround(target_, lastDrawn_);
        lastDrawn_ += backend_->Paint(target_, mapping_, first + still);
        Backend::Clip(target_, nullptr);
    }
    // Items point into drawables that may be gone by the next frame.
    list.Clear();
    if (!endsFrame) return;
    backend_->cache.EndFrame();
    if (backend_->cache.HasStale()) KeepWhatIsNeeded();
}

void Renderer2D::PaintLetterbox(const Camera* camera) {
    auto art = LetterboxArtFor(mapping_, camera);
    if (!art) return;
    // A picture that cannot be had leaves the plain colour: the bars are no place for magenta.
    const TextureCache::Raster* raster = backend_->cache.Get(art->item);
    if (!raster) return;
    const Vector2 centre{static_cast<float>(mapping_.viewX) + 0.5f * static_cast<float>(mapping_.viewWidth),
                         static_cast<float>(mapping_.viewY) + 0.5f * static_cast<float>(mapping_.viewHeight)};
    Backend::PaintTiles(target_, *raster, art->item.color, letterbox_, centre, art->width, art->height,
                        art->across, art->up);
}

namespace {

void CollectFrom(std::initializer_list<const Scene*> scenes, DrawList& list, const ViewMapping& mapping) {
    list.Clear();
    for (const Scene* scene : scenes) {
        for (const auto& o : scene->Objects()) {
            if (!o->IsAlive()) continue;
            for (const auto& c : o->Components()) {
                auto* d = c->As<const Drawable>();
                if (d && d->IsAlive()) d->Submit(list, mapping);
            }
        }
    }
}

}  // namespace

void Renderer2D::CollectEverything() {
    CollectFrom({&engine_.ActiveScene(), &engine_.PersistentScene(), &engine_.TemplateScene()},
                backend_->scratch, mapping_);
}

void Renderer2D::CollectActiveScene() { CollectFrom({&engine_.ActiveScene()}, backend_->scratch, mapping_); }

void Renderer2D::KeepWhatIsNeeded() {
    // Only rasters that no drawable would draw at its current size go; the rest count as used.
    CollectEverything();
    for (const DrawItem& item : backend_->scratch.Items()) backend_->cache.Touch(item);
    backend_->scratch.Clear();
    backend_->cache.EvictStale();
}

void Renderer2D::BeforeSceneUnload() {
    // What the going scene draws as it stands, hidden panels included, at the size it was last
    // drawn at: the pictures and texts a return to it would otherwise make again.
    if (!engine_.Drawing() || !target_.Valid() || mapping_.Empty()) return;
    CollectActiveScene();
    backend_->cache.Hold(engine_.ActiveSceneName(), backend_->scratch.Items());
    backend_->scratch.Clear();
}

void Renderer2D::AfterSceneLoad() {
    if (!engine_.Drawing()) return;
    PrepareTextures();
    startedDue_ = true;
}

void Renderer2D::PrepareStarted() {
    startedDue_ = false;
    // Without threads the frame rasterises what it draws, as after the load (see PrepareTextures).
    if (!target_.Valid() || JobPool::Shared().Inline()) return;
    ViewMapping drawn = mapping_;
    mapping_ = CurrentMapping();
    // Side by side, as at the load; texts are left to the frame.
    if (!mapping_.Empty()) PrepareSideBySide(true);
    mapping_ = drawn;
}

void Renderer2D::PrepareSideBySide(bool picturesOnly) {
    CollectEverything();
    backend_->cache.Prepare(backend_->scratch.Items());
    for (const DrawItem& item : backend_->scratch.Items()) {
        if (!picturesOnly || item.kind == DrawItem::Kind::Picture) backend_->cache.Get(item);
    }
    backend_->cache.DropPrepared();
    backend_->scratch.Clear();
}

void Renderer2D::PrepareTextures() {
    if (!target_.Valid()) return;
    ViewMapping drawn = mapping_;
    mapping_ = CurrentMapping();
    if (!mapping_.Empty() && JobPool::Shared().Inline()) {
        // Without threads nothing is side by side: the scene's first frame would wait for every
        // picture of its hidden panels too. It rasterises what it draws; the other pictures are
        // made one a job between the frames that follow, before a panel is likely to need them.
        CollectEverything();
        for (const DrawItem& item : backend_->scratch.Items()) {
            if (item.kind != DrawItem::Kind::Picture) continue;  // a text's item points into its label
            JobPool::Shared().Later([this, item, alive = std::weak_ptr<const bool>(alive_)] {
                if (alive.lock()) backend_->cache.Get(item);
                return true;
            });
        }
        backend_->scratch.Clear();
    } else if (!mapping_.Empty()) {
        // A new scene's pictures are rasterised side by side, then taken in order.
        PrepareSideBySide(false);
        if (auto art = LetterboxArtFor(mapping_, Camera::Main(engine_))) backend_->cache.Get(art->item);
    }
    mapping_ = drawn;
}

void Renderer2D::Present() {
    if (!presentPending_) return;
    presentPending_ = false;
    target_.Present();
    backend_->cache.WriteRasterised();
}

bool Renderer2D::EnsureDrawn() {
    if (!target_.Valid()) return false;
    if (drawnFrame_ != frame_) Draw();
    return !mapping_.Empty();
}

std::vector<uint8_t> Renderer2D::ReadArea(PixelRect area, bool opaque) {
    return Backend::Read(target_, area, opaque);
}

std::vector<uint8_t> Renderer2D::ReadPixels(int& width, int& height) {
    width = 0;
    height = 0;
    if (!EnsureDrawn()) return {};
    const PixelRect view = mapping_.ViewRect();
    std::vector<uint8_t> pixels = ReadArea(view);
    if (pixels.empty()) return {};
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

Renderer2D::PngCapture Renderer2D::CaptureToPng(const std::filesystem::path& file, bool withAlpha,
                                                CaptureArea area) {
    if (!EnsureDrawn()) return {};
    const PixelRect taken = area == CaptureArea::View
                                ? mapping_.ViewRect()
                                : PixelRect{0, 0, mapping_.outputWidth, mapping_.outputHeight};
    // The heads-up strip of a tall screen lies partly above the view, a tablet's runs out past
    // its sides: in a picture of the view alone they would be cut.
    const bool relaid = area == CaptureArea::View && mapping_.FillsBeyondView();
    const ViewMapping shown = mapping_;
    if (relaid) DrawAs(shown.KeptToView(), false);
    // What an RGB file holds, every alpha 255: a reader of the kept picture sees what a reader of
    // the file sees.
    std::vector<uint8_t> pixels = ReadArea(taken, !withAlpha);
    if (relaid) DrawAs(shown, false);
    if (pixels.empty()) return {};
    PngCapture capture;
    capture.picture = withAlpha ? Image::FromRgba(taken.w, taken.h, std::move(pixels))
                                : Image::FromOpaqueRgba(taken.w, taken.h, std::move(pixels));
    if (capture.picture.Empty()) return {};
    capture.write = pngWriter_.Write(file, capture.picture, withAlpha);
    return capture;
}

bool Renderer2D::CapturePng(const std::filesystem::path& file, bool withAlpha, CaptureArea area) {
    return CaptureToPng(file, withAlpha, area).write.Wait() == PngFileWriter::Status::Written;
}

}  // namespace engine
