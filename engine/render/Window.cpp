#include "engine/render/Window.h"

#include <cstring>
#include <string>

#include <SDL.h>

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
    std::unique_ptr<Window> w(new Window());
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;  // the destructor gives the subsystem back
    }
    Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!w->renderer_) {
        // SDL would otherwise put even a software window's pixels through an OpenGL texture;
        // software here means no GPU driver at all.
        const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        bool hinted = hint != nullptr;
        std::string before = hinted ? hint : "";
        if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | vsync);
        if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
        if (options.software && hinted) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, before.c_str());
        if (options.software && !hinted) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    if (!w->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
    w->lastFrameCounter_ = SDL_GetPerformanceCounter();
    return w;
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

WindowGeometry Window::Geometry() const {
    WindowGeometry g;
    SDL_GetWindowSize(window_, &g.pointWidth, &g.pointHeight);
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &g.pixelWidth, &g.pixelHeight) != 0) {
        g.pixelWidth = g.pointWidth;
        g.pixelHeight = g.pointHeight;
    }
    return g;
}

WindowSignals Window::PumpEvents(Input& input) {
    WindowSignals signals;
    WindowGeometry geometry = Geometry();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        translator_.Translate(e, geometry, input, signals);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            geometry = Geometry();
    }
    return signals;
}

void Window::PaceFrame() {
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 frame = frequency / 60;
    Uint64 now = SDL_GetPerformanceCounter();
    if (!vsync_ && now - lastFrameCounter_ < frame) {
        Uint64 waitMs = (frame - (now - lastFrameCounter_)) * 1000 / frequency;
        if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
        now = SDL_GetPerformanceCounter();
    }
    lastFrameCounter_ = now;
}

}  // namespace engine
