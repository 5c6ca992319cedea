#pragma once
#include <cstdint>
#include <string>

#include "engine/render/RenderTarget.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

namespace detail {
// What a RenderTarget holds: the SDL renderer, and for a headless one the surface it draws on.
struct TargetState {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool owned = false;
    std::string error;

    void Release();
};
}  // namespace detail

// A target drawing through a renderer someone else owns (a window's).
RenderTarget BorrowRenderer(SDL_Renderer* renderer);
// Null when there is none.
SDL_Renderer* RendererOf(const RenderTarget& target);
// A headless target's new size: a new surface and a new renderer, so every texture of the old
// one must be gone first. False, and the target unchanged, when it is no headless target or the
// size cannot be made.
bool ResizeHeadless(RenderTarget& target, int width, int height);

}  // namespace engine
