#pragma once

struct SDL_Window;

namespace engine::detail {

// Whether a window is on an X server that no window manager runs (a kiosk, a virtual display).
// There nobody answers a request for full screen, while SDL lays the window out as if it had
// been answered. Xlib is SDL's own copy, reached at run time, so that nothing here needs X11 to
// build or to run elsewhere.
class BareX11 {
public:
    // False off X11, and whenever it cannot be told.
    static bool Holds(SDL_Window* window);
};

}  // namespace engine::detail
