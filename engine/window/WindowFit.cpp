#include "window/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The largest 9:16 size within `width` x `height`.
WindowFit::Size Portrait(int width, int height) {
    int h = std::max(0, height);
    int w = static_cast<int>(std::lround(h * 9.0 / 16.0));
    if (w > width) {
        w = std::max(0, width);
        h = static_cast<int>(std::lround(w * 16.0 / 9.0));
    }
    return {w, h};
}

// A rectangle of that size as far inside `area` as it goes: moved back over any edge it
// crosses (the top-left edge winning when it is larger than the area).
ScreenArea Inside(ScreenArea r, const ScreenArea& area) {
    r.x = std::max(area.x, std::min(r.x, area.x + area.width - r.width));
    r.y = std::max(area.y, std::min(r.y, area.y + area.height - r.height));
    return r;
}

}  // namespace

double WindowFit::Density(double dotsPerInch, double pixelsPerPoint) {
    if (!std::isfinite(dotsPerInch) || dotsPerInch <= 0.0) return 1.0;
    if (!std::isfinite(pixelsPerPoint) || pixelsPerPoint <= 0.0) pixelsPerPoint = 1.0;
    // In quarters: a display of 100 dpi is an ordinary one, not 1.04 of one.
    double density = std::round(dotsPerInch / 96.0 / pixelsPerPoint * 4.0) / 4.0;
    return std::clamp(density, 1.0, kLargestDensity);
}

WindowFit::Size WindowFit::Minimum(const ScreenArea& usable, double density) {
    density = std::clamp(std::isfinite(density) ? density : 1.0, 1.0, kLargestDensity);
    Size wanted{static_cast<int>(std::lround(kMinimumWidth * density)),
                static_cast<int>(std::lround(kMinimumHeight * density))};
    if (wanted.width <= usable.width && wanted.height <= usable.height) return wanted;
    return Portrait(usable.width, usable.height);
}

ScreenArea WindowFit::Default(const ScreenArea& usable, double density) {
    Size size = Portrait(usable.width, static_cast<int>(std::floor(usable.height * kHeightShare)));
    Size least = Minimum(usable, density);
    if (size.height < least.height) size = least;
    ScreenArea r{usable.x + (usable.width - size.width) / 2, usable.y + (usable.height - size.height) / 2,
                 size.width, size.height};
    return Inside(r, usable);
}

WindowPlacement WindowFit::Restore(const std::optional<WindowPlacement>& remembered,
                                   std::span<const ScreenArea> displays, const ScreenArea& primary,
                                   double density) {
    WindowPlacement fallback{Default(primary, density), remembered && remembered->fullScreen};
    if (!remembered) return fallback;
    const ScreenArea& r = remembered->area;
    // In 64 bits: a damaged file may hold sizes whose sums overflow an int.
    const long long centreX = static_cast<long long>(r.x) + r.width / 2;
    const long long centreY = static_cast<long long>(r.y) + r.height / 2;
    for (const ScreenArea& display : displays) {
        if (centreX < display.x || centreY < display.y ||
            centreX >= static_cast<long long>(display.x) + display.width ||
            centreY >= static_cast<long long>(display.y) + display.height)
            continue;
        Size least = Minimum(display, density);
        if (r.width < least.width || r.height < least.height || r.width > display.width ||
            r.height > display.height)
            return fallback;
        return {Inside(r, display), remembered->fullScreen};
    }
    return fallback;
}

}  // namespace engine
