#pragma once
#include <cstdint>

#include "engine/render/sdl/EventTranslator.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::detail {

// What a Window holds on the SDL side.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    EventTranslator translator;
    bool vsync = false;
    bool accelerated = false;
    uint64_t lastFrameCounter = 0;
};

}  // namespace engine::detail
