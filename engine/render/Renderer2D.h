#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/math/Color.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TextureCache.h"
#include "engine/render/ViewMapping.h"

struct SDL_Renderer;

namespace engine {

class Engine;
class SpriteRenderer;

// Draws the frame (phase 6): the bars around the 9:16 view, the main camera's background, then
// every live, active and enabled SpriteRenderer of the active and persistent scenes (templates
// never draw), lowest sortingOrder first and equal orders in creation order, then the overlays
// (particles, interface) in their order. Drawing reads the world and never changes it.
//
// The same drawing goes to a window or to memory (RenderTarget). Present() shows it; it is a
// step of its own so that a frame can be read back (CapturePng, ReadPixels) before a window
// swaps it away. The renderer's textures belong to the target's SDL_Renderer, so a borrowed
// renderer (a Window's) must outlive the engine that owns this module.
class Renderer2D : public EngineModule {
public:
    // Draws after the sprites, in output pixels, clipped to the view; the mapping says where
    // the view is and how world points land in it.
    using Overlay = std::function<void(SDL_Renderer*, const ViewMapping&)>;

    Renderer2D(Engine& engine, RenderTarget target);
    ~Renderer2D() override;
    Renderer2D(const Renderer2D&) = delete;
    Renderer2D& operator=(const Renderer2D&) = delete;

    // Makes a renderer and hands it to the engine, which owns it from then on.
    static Renderer2D& Install(Engine& engine, RenderTarget target);

    void BeginFrame(double gameTime) override;
    void Render() override;
    // Shows the last drawn frame in the window, once; nothing when no frame was drawn.
    void Present();

    // Returns an id for RemoveOverlay. Lower `order` draws first; equal orders as added.
    int AddOverlay(Overlay overlay, int order = 0);
    void RemoveOverlay(int id);

    // The current frame's pixels of the 9:16 view (bars left out), drawn first if this frame has
    // not been. A PNG of 8-bit RGB, or RGBA with `withAlpha`; missing folders are made.
    bool CapturePng(const std::filesystem::path& file, bool withAlpha);
    // RGBA bytes, rows from the top; empty (and 0 x 0) when there is nothing to read.
    std::vector<uint8_t> ReadPixels(int& width, int& height);

    // The 9:16 view's size in real pixels, as the next frame draws it.
    int ScreenWidth() const { return CurrentMapping().viewWidth; }
    int ScreenHeight() const { return CurrentMapping().viewHeight; }
    // The mapping for the target's size and the main camera, now.
    ViewMapping CurrentMapping() const;
    // The mapping the last frame was drawn with.
    const ViewMapping& LastMapping() const { return mapping_; }

    void SetLetterboxColor(Color color) { letterbox_ = color; }
    RenderTarget& Target() { return target_; }
    TextureCache& Textures() { return cache_; }
    // Sprites drawn in the last frame: those off the view are not, placeholders are.
    int LastDrawnSprites() const { return lastDrawn_; }

private:
    struct OverlayEntry {
        int id;
        int order;
        Overlay draw;
    };
    void CollectRenderers();
    bool DrawSprite(SDL_Renderer* r, const SpriteRenderer& sprite);
    bool EnsureDrawn();

    Engine& engine_;
    RenderTarget target_;  // before the cache: its textures go first
    TextureCache cache_;
    ViewMapping mapping_;
    std::vector<OverlayEntry> overlays_;
    std::vector<const SpriteRenderer*> drawList_;
    Color letterbox_ = Color::Black();
    int nextOverlayId_ = 1;
    int lastDrawn_ = 0;
    uint64_t frame_ = 1;       // counts frames begun, from 1
    uint64_t drawnFrame_ = 0;  // frame_ of the last drawing; 0 before any
    bool presentPending_ = false;
};

}  // namespace engine
