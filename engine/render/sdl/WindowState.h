#pragma once
#include <cstdint>

#include "engine/render/WindowPlacement.h"
#include "engine/render/sdl/EventTranslator.h"
#include "engine/render/sdl/GamepadSlot.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::detail {

// What a Window holds on the SDL side.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    EventTranslator translator;
    GamepadSlot pad;
    bool padSubsystem = false;  // SDL's game controllers started: the pad slot is usable
    bool fullScreen = false;
    ScreenArea windowed;  // where a full-screen window goes back to
    bool vsync = false;
    bool accelerated = false;
    uint64_t lastFrameCounter = 0;
};

}  // namespace engine::detail
