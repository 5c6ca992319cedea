#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/EventTranslator.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/WindowGeometry.h"
#include "engine/render/WindowSignals.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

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

    SDL_Window* Sdl() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // The window's renderer for a Renderer2D; the window keeps owning it.
    RenderTarget Target() const { return RenderTarget::Borrow(renderer_); }
    WindowGeometry Geometry() const;
    bool VsyncActive() const { return vsync_; }
    bool Accelerated() const { return accelerated_; }

    // Reads every waiting SDL event: taps and keys go to `input` (see EventTranslator), the
    // rest comes back as signals.
    WindowSignals PumpEvents(Input& input);

    // Without vsync, waits out the rest of a 1/60 s frame since the last call; with it,
    // presenting already waited.
    void PaceFrame();

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    EventTranslator translator_;
    bool vsync_ = false;
    bool accelerated_ = false;
    uint64_t lastFrameCounter_ = 0;
};

}  // namespace engine
