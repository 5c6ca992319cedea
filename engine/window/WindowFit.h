#pragma once
#include <optional>
#include <span>

#include "engine/window/WindowPlacement.h"

namespace engine {

// How big a portrait window opens and where, from what the system says of its displays. Pure
// arithmetic, so that every display a player may have can be tried without one.
//
// - The window is 9:16, as tall as kHeightShare of the display's usable height (the screen less
//   its panels and docks), narrower when the usable area is that narrow, and centred in it, so
//   neither its top nor its bottom lies under a panel or off the screen.
// - It is never smaller than kMinimumWidth x kMinimumHeight layout points, times the display's
//   density: where a high-density display is measured in pixels (X11 at 192 dpi), the same
//   thumb-sized buttons take twice the pixels. A usable area smaller than that minimum is the
//   limit instead: the window always fits.
// - A remembered placement is used again only when it still makes sense: its centre on one of
//   the displays, its size from the minimum to that display's usable area. It is moved back
//   inside that area where it hangs over an edge; otherwise the default is used.
class WindowFit {
public:
    static constexpr int kMinimumWidth = 270;  // layout points
    static constexpr int kMinimumHeight = 480;
    static constexpr double kHeightShare = 0.85;
    static constexpr double kLargestDensity = 4.0;

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    // Window coordinates per layout point: the display's dots per inch over the 96 of an
    // ordinary one, less what the system already scales by (a renderer with more pixels than
    // the window has points). 1 for anything unknown or absurd; at most kLargestDensity.
    static double Density(double dotsPerInch, double pixelsPerPoint);

    // The smallest window on a display of that usable area and density.
    static Size Minimum(const ScreenArea& usable, double density);
    // The window a first start opens on that display.
    static ScreenArea Default(const ScreenArea& usable, double density);
    // Where the window opens: `remembered` when it still fits the displays now (see above),
    // moved inside the display it is on; else the default on `primary`. A remembered full-screen
    // state is kept either way.
    static WindowPlacement Restore(const std::optional<WindowPlacement>& remembered,
                                   std::span<const ScreenArea> displays, const ScreenArea& primary,
                                   double density);
};

}  // namespace engine
