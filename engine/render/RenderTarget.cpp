/*
 * Makes, moves and frees the SDL renderer a frame is drawn with. Headless builds a software
 * renderer over a memory surface and owns both, while Borrow only keeps the caller's pointer. A
 * non-null surface_ marks the memory case, which OutputSize and Present branch on, and owned_
 * decides whether Release destroys the renderer. A failed creation returns a target with no
 * renderer and a message in error_.
 */
#include "engine/render/RenderTarget.h"

#include <utility>

#include <SDL.h>

namespace engine {

RenderTarget RenderTarget::Headless(int width, int height) {
    RenderTarget t;
    if (width <= 0 || height <= 0) {
        t.error_ = "a headless target needs a positive size";
        return t;
    }
    t.surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!t.surface_) {
        t.error_ = SDL_GetError();
        return t;
    }
    t.renderer_ = SDL_CreateSoftwareRenderer(t.surface_);
    if (!t.renderer_) {
        t.error_ = SDL_GetError();
        SDL_FreeSurface(t.surface_);
        t.surface_ = nullptr;
        return t;
    }
    t.owned_ = true;
    return t;
}

RenderTarget RenderTarget::Borrow(SDL_Renderer* renderer) {
    RenderTarget t;
    t.renderer_ = renderer;
    if (!renderer) t.error_ = "no renderer";
    return t;
}

RenderTarget::RenderTarget(RenderTarget&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      renderer_(std::exchange(other.renderer_, nullptr)),
      owned_(std::exchange(other.owned_, false)),
      error_(std::move(other.error_)) {}

RenderTarget& RenderTarget::operator=(RenderTarget&& other) noexcept {
    if (this != &other) {
        // What this target held goes first, or its pointers would be lost; the test above keeps a
        // self-move from freeing them.
        Release();
        surface_ = std::exchange(other.surface_, nullptr);
        renderer_ = std::exchange(other.renderer_, nullptr);
        owned_ = std::exchange(other.owned_, false);
        error_ = std::move(other.error_);
    }
    return *this;
}

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    // The software renderer draws into the surface, so it is destroyed before it; a borrowed one
    // is left to its owner.
    if (owned_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
    owned_ = false;
}

bool RenderTarget::OutputSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (!renderer_) return false;
    if (surface_) {
        width = surface_->w;
        height = surface_->h;
        return true;
    }
    return SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
}

void RenderTarget::Present() {
    if (renderer_ && !surface_) SDL_RenderPresent(renderer_);
}

}  // namespace engine
