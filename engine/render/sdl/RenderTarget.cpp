/*
 * Holds a renderer in one of two ways: a headless target owns a software renderer and the surface
 * it draws on, while a borrowed one only points at a renderer owned elsewhere. A non-null surface
 * is what marks a target as headless throughout. Moving hands the state over and leaves the source
 * without one, so the members test state_ before using it.
 */
#include "engine/render/RenderTarget.h"

#include <utility>

#include <SDL.h>

#include "render/sdl/SdlTarget.h"

namespace engine {

namespace detail {
// The renderer goes first because it draws on the surface. A borrowed renderer is only forgotten,
// and the cleared fields make a second call harmless.
void TargetState::Release() {
    if (owned && renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    renderer = nullptr;
    surface = nullptr;
    owned = false;
}
}  // namespace detail

namespace {
// A software renderer on a fresh ARGB8888 surface, into `state`; false with the error said.
bool MakeHeadless(detail::TargetState& state, int width, int height) {
    if (width <= 0 || height <= 0) {
        state.error = "a headless target needs a positive size";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        state.error = SDL_GetError();
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        state.error = SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    // The old pair is released only once both new parts exist, so a failure above leaves the
    // state's renderer and surface usable.
    state.Release();
    state.surface = surface;
    state.renderer = renderer;
    state.owned = true;
    state.error.clear();
    return true;
}
}  // namespace

RenderTarget::RenderTarget() : state_(std::make_unique<detail::TargetState>()) {}

RenderTarget RenderTarget::Headless(int width, int height) {
    RenderTarget t;
    MakeHeadless(*t.state_, width, height);
    return t;
}

RenderTarget BorrowRenderer(SDL_Renderer* renderer) {
    RenderTarget t;
    t.State()->renderer = renderer;
    if (!renderer) t.State()->error = "no renderer";
    return t;
}

SDL_Renderer* RendererOf(const RenderTarget& target) {
    return target.State() ? target.State()->renderer : nullptr;
}

// Only a target that already has a surface can be resized. After a failure the old one still
// works, so its earlier error text is put back.
bool ResizeHeadless(RenderTarget& target, int width, int height) {
    detail::TargetState* state = target.State();
    if (!state || !state->surface) return false;
    std::string before = state->error;
    if (MakeHeadless(*state, width, height)) return true;
    state->error = before;
    return false;
}

RenderTarget::RenderTarget(RenderTarget&& other) noexcept = default;
RenderTarget& RenderTarget::operator=(RenderTarget&& other) noexcept {
    if (this != &other) {
        // What this target held is released before its state is replaced; the self-assignment test
        // keeps that from destroying the very state being moved.
        if (state_) state_->Release();
        state_ = std::move(other.state_);
    }
    return *this;
}

RenderTarget::~RenderTarget() {
    if (state_) state_->Release();
}

bool RenderTarget::Valid() const { return state_ && state_->renderer != nullptr; }

bool RenderTarget::IsHeadless() const { return state_ && state_->surface != nullptr; }

const std::string& RenderTarget::Error() const {
    static const std::string kMoved = "a moved-from target";
    return state_ ? state_->error : kMoved;
}

bool RenderTarget::OutputSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (!Valid()) return false;
    // A headless target's size is read off its surface; otherwise SDL is asked, and its failure
    // becomes false.
    if (state_->surface) {
        width = state_->surface->w;
        height = state_->surface->h;
        return true;
    }
    return SDL_GetRendererOutputSize(state_->renderer, &width, &height) == 0;
}

void RenderTarget::Present() {
    if (Valid() && !state_->surface) SDL_RenderPresent(state_->renderer);
}

}  // namespace engine
