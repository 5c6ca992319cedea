#include "engine/window/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "render/SvgInfo.h"
#include "render/sdl/SdlTarget.h"
#include "window/WindowFit.h"
#include "window/sdl/BareX11.h"
#include "window/sdl/Displays.h"
#include "window/sdl/Page.h"
#include "window/sdl/SoftwareGl.h"
#include "window/sdl/WindowState.h"

namespace engine {

namespace {

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Where a window that fits the display opens, and its density, before the renderer can say how
// many pixels a point has.
struct Fit {
    WindowPlacement placement;
    ScreenArea display;
    double density = 1.0;
};

Fit FitToDisplays(const Window::Options& options, double pixelsPerPoint) {
    std::vector<ScreenArea> displays = detail::Displays::UsableAreas();
    Fit fit;
    if (displays.empty()) {
        fit.placement.area = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
        fit.display = {0, 0, options.width, options.height};
        return fit;
    }
    // The density of the display the window will be on: the remembered one's, else the primary.
    fit.density = WindowFit::Density(detail::Displays::DotsPerInchAt(displays.front()), pixelsPerPoint);
    fit.placement = WindowFit::Restore(options.remembered, displays, displays.front(), fit.density);
    double there = WindowFit::Density(detail::Displays::DotsPerInchAt(fit.placement.area), pixelsPerPoint);
    if (there != fit.density) {
        fit.density = there;
        fit.placement = WindowFit::Restore(options.remembered, displays, displays.front(), fit.density);
    }
    fit.display = displays.front();
    const int centreX = fit.placement.area.x + fit.placement.area.width / 2;
    const int centreY = fit.placement.area.y + fit.placement.area.height / 2;
    for (const ScreenArea& d : displays) {
        if (d.Contains(centreX, centreY)) fit.display = d;
    }
    return fit;
}

void Place(SDL_Window* window, const ScreenArea& area) {
    SDL_SetWindowSize(window, area.width, area.height);
    SDL_SetWindowPosition(window, area.x, area.y);
}

}  // namespace

std::optional<std::string> Window::MissingDisplay() {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER")) return std::nullopt;
    return std::string("neither DISPLAY nor WAYLAND_DISPLAY is set");
#else
    return std::nullopt;
#endif
}

void Window::NameApplication(const std::string& appId) {
    if (appId.empty()) return;
    // Without it SDL names windows after the program's file, which no menu entry is named after.
    for (const char* variable : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
        if (!Set(variable)) setenv(variable, appId.c_str(), 1);
    }
}

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
    if (!options.allowOffscreen) {
        if (auto why = MissingDisplay()) {
            error = "no display: " + *why;
            return nullptr;
        }
    }
    // A phone keeps the game upright; a desktop ignores the hint.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // An X11 display and no Wayland one: asking SDL for X11 alone keeps it from trying Wayland
    // too, and complaining on stderr, when the X server cannot be reached.
    const bool x11Only =
        !options.allowOffscreen && !Set("SDL_VIDEODRIVER") && Set("DISPLAY") && !Set("WAYLAND_DISPLAY");
    if (x11Only) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (x11Only) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    bool unseen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (unseen && !options.allowOffscreen && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = std::string("no display (only the '") + driver + "' video driver started)";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    detail::WindowState& st = *w->state_;
    // No gamepads is no reason to go without a window.
    st.padSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

    // A page sizes its canvas to itself, and lays it out again on a resize or a rotation: a size
    // given to SDL there would only stretch the canvas's pixels over the page.
    const bool pageSized = detail::Page::SizesWindow();
    const bool fitDisplay = options.fitDisplay && !pageSized;
    Fit fit;
    fit.placement.area = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    fit.display = {0, 0, options.width, options.height};
    if (fitDisplay) fit = FitToDisplays(options, 1.0);
    // Hidden until it stands where it belongs: its size can depend on the renderer's pixels.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fitDisplay ? SDL_WINDOW_HIDDEN : 0);
    const ScreenArea& at = fit.placement.area;
    st.window = SDL_CreateWindow(options.title.c_str(), at.x, at.y, at.width, at.height, flags);
    if (!st.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;  // the destructor gives the subsystem back
    }
    Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Software asked for here, or by naming SDL's software renderer in its own hint (which SDL
    // then makes whatever the flags say).
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool software = options.software || (named && SDL_strcasecmp(named, "software") == 0);
    if (!software) st.renderer = SDL_CreateRenderer(st.window, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Without a GPU driver SDL's accelerated renderer is OpenGL on a software rasteriser, slower
    // than the software path and dearer in processor time: the software path then, unless a
    // person named a renderer.
    if (st.renderer && !(named && *named) && detail::SoftwareGl::Drives(st.renderer)) {
        SDL_DestroyRenderer(st.renderer);
        st.renderer = nullptr;
        software = true;
    }
    if (!st.renderer) {
        // SDL would otherwise put even a software window's pixels through an OpenGL texture,
        // loading a GL driver (on a machine without a GPU, a whole compiler) to show them;
        // software here means no GPU driver at all, the pixels go to the window as they are.
        // A person's own setting of that hint stands.
        const bool direct = software && !SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        if (direct) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        st.renderer = SDL_CreateRenderer(st.window, -1, SDL_RENDERER_SOFTWARE | vsync);
        if (!st.renderer) st.renderer = SDL_CreateRenderer(st.window, -1, SDL_RENDERER_SOFTWARE);
        if (direct) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    if (!st.renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(st.renderer, &info) == 0) {
        // SDL's software renderer takes the vsync flag and says it has it, yet shows its pixels
        // at once, whether in the window's own buffer or through a texture: the game paces
        // those frames itself.
        st.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::strcmp(info.name, "software") != 0;
        st.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        st.rendererName = info.name;
    }

    if (fitDisplay) {
        // A system that scales windows itself (Wayland, macOS) gives more pixels than points:
        // its points are already the size a person sees.
        WindowGeometry g = w->Geometry();
        double pixelsPerPoint = g.pointWidth > 0 ? static_cast<double>(g.pixelWidth) / g.pointWidth : 1.0;
        if (std::fabs(pixelsPerPoint - 1.0) > 0.01) {
            fit = FitToDisplays(options, pixelsPerPoint);
            Place(st.window, fit.placement.area);
        }
    }
    WindowFit::Size least = WindowFit::Minimum(fit.display, fit.density);
    if (!fitDisplay) least = WindowFit::Minimum({0, 0, options.width, options.height}, 1.0);
    if (!pageSized) SDL_SetWindowMinimumSize(st.window, least.width, least.height);
    if (fitDisplay) {
        SDL_ShowWindow(st.window);
        if (fit.placement.fullScreen) w->ToggleFullScreen();
    }
    st.lastFrameCounter = SDL_GetPerformanceCounter();
    return w;
}

Window::Window() : state_(std::make_unique<detail::WindowState>()) {}

Window::~Window() {
    state_->pad.Close();
    if (state_->renderer) SDL_DestroyRenderer(state_->renderer);
    if (state_->window) SDL_DestroyWindow(state_->window);
    if (state_->padSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

RenderTarget Window::Target() const { return BorrowRenderer(state_->renderer); }

bool Window::VsyncActive() const { return state_->vsync; }

bool Window::Accelerated() const { return state_->accelerated; }

const std::string& Window::RendererName() const { return state_->rendererName; }

SafeAreaInsets Window::SafeArea() const {
    WindowGeometry g = Geometry();
    return detail::Page::SafeArea(g.pixelWidth, g.pixelHeight);
}

WindowGeometry Window::Geometry() const {
    WindowGeometry g;
    SDL_GetWindowSize(state_->window, &g.pointWidth, &g.pointHeight);
    if (state_->renderer == nullptr ||
        SDL_GetRendererOutputSize(state_->renderer, &g.pixelWidth, &g.pixelHeight) != 0) {
        g.pixelWidth = g.pointWidth;
        g.pixelHeight = g.pointHeight;
    }
    return g;
}

namespace {

using detail::WindowFrame;

// A window is created, and remembered, by the top-left corner of its frame: a window manager
// puts a new window's frame where it is asked to, so a start that opens the window at the corner
// the last one left it at puts it back exactly, where the inside's own place would move it down
// by one title bar at every start.
ScreenArea FrameCorner(const ScreenArea& inside, const WindowFrame& frame) {
    return {inside.x - frame.left, inside.y - frame.top, inside.width, inside.height};
}

// Where the inside of the window is, in the terms SDL_SetWindowPosition takes.
ScreenArea Inside(SDL_Window* window) {
    ScreenArea a;
    SDL_GetWindowPosition(window, &a.x, &a.y);
    SDL_GetWindowSize(window, &a.width, &a.height);
    return a;
}

// How far the window manager's frame reaches left of and above the inside; nothing where there
// is no frame, or the system does not say.
WindowFrame FrameOf(SDL_Window* window) {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return {};
    return {std::max(left, 0), std::max(top, 0)};
}

}  // namespace

WindowPlacement Window::Placement() const {
    detail::WindowState& st = *state_;
    if (st.fullScreen) return {FrameCorner(st.windowed, st.windowedFrame), true};
    // The place and the frame as SDL knows them now, from the same events.
    SDL_PumpEvents();
    return {FrameCorner(Inside(st.window), FrameOf(st.window)), false};
}

bool Window::FullScreen() const { return state_->fullScreen; }

void Window::ToggleFullScreen() {
    detail::WindowState& st = *state_;
    if (!st.fullScreen) {
        const ScreenArea before = Inside(st.window);
        const WindowFrame frame = FrameOf(st.window);
        if (detail::BareX11::Holds(st.window)) {
            // Nobody would answer SDL's request, yet SDL would draw for the whole display into
            // the window as large as it was: the window covers its display itself instead.
            SDL_Rect display{};
            if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(st.window), 0), &display) != 0)
                return;
            Place(st.window, {display.x, display.y, display.w, display.h});
            st.coversDisplayItself = true;
        } else if (SDL_SetWindowFullscreen(st.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            return;
        }
        st.windowed = before;
        st.windowedFrame = frame;
        st.fullScreen = true;
        return;
    }
    if (!st.coversDisplayItself && SDL_SetWindowFullscreen(st.window, 0) != 0) return;
    st.coversDisplayItself = false;
    st.fullScreen = false;
    // Back where it was, whatever the window manager makes of leaving full screen: SDL takes the
    // inside's place.
    Place(st.window, st.windowed);
}

bool Window::SetIcon(const std::filesystem::path& svgFile, int pixels) {
    std::optional<std::string> svg = SvgInfo::ReadFile(svgFile);
    if (!svg || pixels <= 0) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
    SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, pixels, pixels) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) return false;
    SDL_SetWindowIcon(state_->window, icon);
    SDL_FreeSurface(icon);
    return true;
}

WindowSignals Window::PumpEvents(Input& input) {
    WindowSignals signals;
    WindowGeometry geometry = Geometry();
    detail::WindowState& st = *state_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (st.padSubsystem && st.pad.Follow(e)) st.translator.UsePad(st.pad.InstanceId());
        st.translator.Translate(e, geometry, input, signals);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            geometry = Geometry();
    }
    if (signals.toggleFullScreen) ToggleFullScreen();
    return signals;
}

void Window::PaceFrame() {
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 frame = frequency / 60;
    Uint64 now = SDL_GetPerformanceCounter();
    if (!state_->vsync && now - state_->lastFrameCounter < frame) {
        Uint64 waitMs = (frame - (now - state_->lastFrameCounter)) * 1000 / frequency;
        if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
        now = SDL_GetPerformanceCounter();
    }
    state_->lastFrameCounter = now;
}

}  // namespace engine
