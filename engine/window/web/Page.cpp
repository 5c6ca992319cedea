#include "window/sdl/Page.h"

#include <emscripten.h>

#include <cmath>

namespace engine::detail {

namespace {

// The page's inset on one side (0 top, 1 right, 2 bottom, 3 left) in CSS pixels, as the
// #safe-area probe's padding holds it: the page sets that padding from env(safe-area-inset-*),
// which only CSS can read. -1 when there is no probe.
// clang-format off
EM_JS(double, whirlwood_page_inset, (int side), {
    var probe = document.getElementById("safe-area");
    if (!probe) return -1;
    var names = [ "paddingTop", "paddingRight", "paddingBottom", "paddingLeft" ];
    var value = parseFloat(getComputedStyle(probe)[names[side]]);
    return isFinite(value) ? value : -1;
});
// clang-format on

// The canvas's width (0) or height (1) in CSS pixels, as laid out; 0 without one.
// clang-format off
EM_JS(double, whirlwood_canvas_css_size, (int axis), {
    var canvas = Module["canvas"];
    if (!canvas) return 0;
    var box = canvas.getBoundingClientRect();
    return axis == 0 ? box.width : box.height;
});
// clang-format on

// CSS pixels to whole output pixels, rounded up: an inset keeps clear at least what it asks.
// Anything the page gives that is no length (negative, not a number, more than the output)
// counts as no inset.
int ToPixels(double css, double pixelsPerCss, int limit) {
    if (!std::isfinite(css) || css <= 0.0 || !std::isfinite(pixelsPerCss) || pixelsPerCss <= 0.0) return 0;
    double pixels = std::ceil(css * pixelsPerCss - 1e-6);
    if (!(pixels < static_cast<double>(limit))) return 0;
    return static_cast<int>(pixels);
}

}  // namespace

bool Page::SizesWindow() { return true; }

SafeAreaInsets Page::SafeArea(int pixelWidth, int pixelHeight) {
    const double cssWidth = whirlwood_canvas_css_size(0);
    const double cssHeight = whirlwood_canvas_css_size(1);
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(cssWidth > 0.0) || !(cssHeight > 0.0)) return {};
    const double across = pixelWidth / cssWidth;
    const double down = pixelHeight / cssHeight;
    SafeAreaInsets insets;
    insets.top = ToPixels(whirlwood_page_inset(0), down, pixelHeight);
    insets.right = ToPixels(whirlwood_page_inset(1), across, pixelWidth);
    insets.bottom = ToPixels(whirlwood_page_inset(2), down, pixelHeight);
    insets.left = ToPixels(whirlwood_page_inset(3), across, pixelWidth);
    // Insets that leave no screen between them are no layout the widgets can keep to.
    if (insets.top + insets.bottom >= pixelHeight) insets.top = insets.bottom = 0;
    if (insets.left + insets.right >= pixelWidth) insets.left = insets.right = 0;
    return insets;
}

}  // namespace engine::detail
