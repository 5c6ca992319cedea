#pragma once
#include <cstdint>
#include <string>

#include "engine/window/WindowPlacement.h"

#include "input/sdl/EventTranslator.h"
#include "input/sdl/GamepadSlot.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::detail {

// How far a window manager's frame (title bar, borders) reaches left of and above the window's
// inside, which is what SDL gives and takes positions of.
struct WindowFrame {
    int left = 0;
    int top = 0;
};

// What a Window holds on the SDL side.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    EventTranslator translator;
    GamepadSlot pad;
    bool padSubsystem = false;  // SDL's game controllers started: the pad slot is usable
    bool fullScreen = false;
    ScreenArea windowed;               // where a full-screen window goes back to (its inside)
    WindowFrame windowedFrame;         // and the frame it had there
    bool coversDisplayItself = false;  // full screen without a window manager (see BareX11)
    bool vsync = false;
    bool accelerated = false;
    std::string rendererName;
    uint64_t lastFrameCounter = 0;
};

}  // namespace engine::detail
