#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/SafeAreaInsets.h"
#include "engine/window/WindowGeometry.h"
#include "engine/window/WindowPlacement.h"
#include "engine/window/WindowSignals.h"

namespace engine {

namespace detail {
struct WindowState;  // the SDL side, in engine/window/sdl/WindowState.h
}

// The desktop window (and, on a phone, the whole screen): resizable, HiDPI-aware, with an
// accelerated renderer when there is one and SDL's software renderer otherwise (an OpenGL that
// is a software rasteriser counts as none, unless SDL_RENDER_DRIVER names a renderer). Frames are
// drawn at the renderer's real pixel size, so art is rasterised for the screen it is on; the
// 9:16 view is letterboxed inside whatever shape the window has.
//
// A window that fits the display (Options::fitDisplay) opens at the size and place WindowFit
// gives, from the display's usable area and density and the placement remembered from the last
// run, and never shrinks below WindowFit's minimum. F11 toggles full screen on the desktop's own
// resolution. The first connected gamepad's A and B buttons are keys (see EventTranslator).
//
// Make the window before the engine and let it go after: the engine's Renderer2D keeps
// textures of the window's renderer.
class Window {
public:
    struct Options {
        std::string title = "Whirlwood";
        // The size, centred on the screen, of a window that does not fit the display.
        int width = 450;  // points
        int height = 800;
        bool fitDisplay = false;
        // Where the last run left the window; used when it still suits the displays.
        std::optional<WindowPlacement> remembered;
        bool vsync = true;
        bool software = false;  // skip the accelerated renderer
        // Without a display SDL falls back to a window nobody sees; that counts as no display
        // unless asked for here or through SDL_VIDEODRIVER.
        bool allowOffscreen = false;
    };

    // Null, with `error` set, when there is no display or SDL cannot make a window.
    static std::unique_ptr<Window> Open(const Options& options, std::string& error);
    // Names the program to the desktop, which matches its windows to the menu entry of the same
    // name (StartupWMClass) for their icon and their place in a dock: the X11 class and the
    // Wayland app id of every window opened from then on. SDL reads them from the environment,
    // so call this before any thread starts; a name a person has set there stands.
    static void NameApplication(const std::string& appId);
    // Why no window can be opened here, known without starting SDL (whose attempts would print
    // complaints of their own): on a desktop with X11 or Wayland, none of DISPLAY,
    // WAYLAND_DISPLAY and SDL_VIDEODRIVER is set. Nothing when a display may be there.
    static std::optional<std::string> MissingDisplay();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's renderer for a Renderer2D; the window keeps owning it.
    RenderTarget Target() const;
    WindowGeometry Geometry() const;
    // The edges of the output the widgets keep clear of, in its pixels: in a browser the page's
    // safe-area insets (a notch, rounded corners, the home bar); none on a desktop. It changes
    // with the output's size, so ask again after a resize.
    SafeAreaInsets SafeArea() const;
    bool VsyncActive() const;
    bool Accelerated() const;
    // SDL's name of the renderer drawing the window ("software", "opengl", ...).
    const std::string& RendererName() const;

    // Reads every waiting SDL event: taps, keys and pad buttons go to `input` (see
    // EventTranslator), the rest comes back as signals. F11 toggles full screen here, and is
    // signalled too. A gamepad connecting or going is followed.
    WindowSignals PumpEvents(Input& input);

    // Where the window is now, to open there next time: while full screen, the place it goes
    // back to. The place is the top-left corner of the window manager's frame (its title bar),
    // which is where a window opened with this placement puts the frame again; the size is the
    // inside's.
    WindowPlacement Placement() const;
    bool FullScreen() const;
    void ToggleFullScreen();
    // The picture the system shows for the window (title bar, task bar): an SVG rasterised at
    // `pixels` square. False, and no icon, when the file cannot be read or rasterised.
    bool SetIcon(const std::filesystem::path& svgFile, int pixels = 128);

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
