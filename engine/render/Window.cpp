/*
 * Opens an SDL window with a renderer, feeds its events to the input and paces its frames. Open
 * fills the shared state step by step, and the other methods read it: Geometry and Target use the
 * window and renderer, while PaceFrame depends on the vsync flag and on the time left by the call
 * before it.
 */
#include "engine/render/Window.h"

#include <cstring>
#include <string>

#include <SDL.h>

#include "engine/render/sdl/SdlTarget.h"
#include "engine/render/sdl/WindowState.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
    // A phone keeps the game upright; a desktop ignores the hint.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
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
    // From here the destructor undoes the subsystem start, so a failed step below can just return;
    // the return above had to quit SDL's subsystems itself.
    std::unique_ptr<Window> w(new Window());
    w->state_->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->state_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;  // the destructor gives the subsystem back
    }
    Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software)
        w->state_->renderer = SDL_CreateRenderer(w->state_->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Reached when software was asked for or when no accelerated renderer could be made.
    if (!w->state_->renderer) {
        // SDL would otherwise put even a software window's pixels through an OpenGL texture;
        // software here means no GPU driver at all.
        const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        bool hinted = hint != nullptr;
        // Copied, since setting the hint anew may release the string SDL handed out.
        std::string before = hinted ? hint : "";
        if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->state_->renderer = SDL_CreateRenderer(w->state_->window, -1, SDL_RENDERER_SOFTWARE | vsync);
        // A second try without vsync, in case that flag was what made the first one fail.
        if (!w->state_->renderer)
            w->state_->renderer = SDL_CreateRenderer(w->state_->window, -1, SDL_RENDERER_SOFTWARE);
        // The hint holds for the whole process, so it goes back to its earlier value, or to unset
        // if it had none.
        if (options.software && hinted) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, before.c_str());
        if (options.software && !hinted) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    if (!w->state_->renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    // Asks what the renderer really got, not what was requested: if vsync was dropped on the way,
    // PaceFrame has to do the waiting.
    if (SDL_GetRendererInfo(w->state_->renderer, &info) == 0) {
        w->state_->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        w->state_->accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
    w->state_->lastFrameCounter = SDL_GetPerformanceCounter();
    return w;
}

Window::Window() : state_(std::make_unique<detail::WindowState>()) {}

Window::~Window() {
    // The renderer goes before the window it draws in; either may be null after an Open that
    // stopped halfway.
    if (state_->renderer) SDL_DestroyRenderer(state_->renderer);
    if (state_->window) SDL_DestroyWindow(state_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

RenderTarget Window::Target() const { return BorrowRenderer(state_->renderer); }

bool Window::VsyncActive() const { return state_->vsync; }

bool Window::Accelerated() const { return state_->accelerated; }

WindowGeometry Window::Geometry() const {
    WindowGeometry g;
    SDL_GetWindowSize(state_->window, &g.pointWidth, &g.pointHeight);
    if (state_->renderer == nullptr ||
        SDL_GetRendererOutputSize(state_->renderer, &g.pixelWidth, &g.pixelHeight) != 0) {
        // Without a pixel size from the renderer, one point counts as one pixel.
        g.pixelWidth = g.pointWidth;
        g.pixelHeight = g.pointHeight;
    }
    return g;
}

WindowSignals Window::PumpEvents(Input& input) {
    WindowSignals signals;
    // Read once for the batch and again after a size change, so that later events in the same
    // batch are translated with the new size.
    WindowGeometry geometry = Geometry();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        state_->translator.Translate(e, geometry, input, signals);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            geometry = Geometry();
    }
    return signals;
}

void Window::PaceFrame() {
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 frame = frequency / 60;
    Uint64 now = SDL_GetPerformanceCounter();
    if (!state_->vsync && now - state_->lastFrameCounter < frame) {
        // Rounded down to whole milliseconds: at 1,000,000 ticks a second a frame is 16666 ticks,
        // so after 10000 the remaining 6666 become a 6 ms delay.
        Uint64 waitMs = (frame - (now - state_->lastFrameCounter)) * 1000 / frequency;
        if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
        now = SDL_GetPerformanceCounter();
    }
    // Taken after the wait, so the next frame is measured from the real end of this one and a late
    // frame is not made up for.
    state_->lastFrameCounter = now;
}

}  // namespace engine
