#pragma once

namespace engine {

// A rectangle in the coordinates the system places windows in (points on a desktop that scales,
// pixels on one that does not): a display's usable area, or a window's place and size.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const ScreenArea&) const = default;
};

// Where a window stands: its place and size while it is a window, and whether it fills its
// display. A full-screen window keeps the place it goes back to.
struct WindowPlacement {
    ScreenArea area;
    bool fullScreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

}  // namespace engine
