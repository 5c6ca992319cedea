#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/WindowGeometry.h"
#include "engine/render/WindowSignals.h"

namespace engine {

namespace detail {
struct WindowState;  // the SDL side, in engine/render/sdl/WindowState.h
}

// The desktop window (and, on a phone, the whole screen): resizable, HiDPI-aware, with an
// accelerated renderer when there is one and SDL's software renderer otherwise. Frames are
// drawn at the renderer's real pixel size, so art is rasterised for the screen it is on; the
// 9:16 view is letterboxed inside whatever shape the window has.
//
// Make the window before the engine and let it go after: the engine's Renderer2D keeps
// textures of the window's renderer.
class Window {
public:
    struct Options {
        std::string title = "Whirlwood";
        int width = 450;  // points
        int height = 800;
        bool vsync = true;
        bool software = false;  // skip the accelerated renderer
        // Without a display SDL falls back to a window nobody sees; that counts as no display
        // unless asked for here or through SDL_VIDEODRIVER.
        bool allowOffscreen = false;
    };

    // Null, with `error` set, when there is no display or SDL cannot make a window.
    static std::unique_ptr<Window> Open(const Options& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's renderer for a Renderer2D; the window keeps owning it.
    RenderTarget Target() const;
    WindowGeometry Geometry() const;
    bool VsyncActive() const;
    bool Accelerated() const;

    // Reads every waiting SDL event: taps and keys go to `input` (see EventTranslator), the
    // rest comes back as signals.
    WindowSignals PumpEvents(Input& input);

    // Without vsync, waits out the rest of a 1/60 s frame since the last call; with it,
    // presenting already waited.
    void PaceFrame();

    // The engine's way to the SDL side.
    detail::WindowState& State() const { return *state_; }

private:
    Window();

    std::unique_ptr<detail::WindowState> state_;
};

}  // namespace engine
