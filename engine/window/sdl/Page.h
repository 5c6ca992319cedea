#pragma once

#include "engine/ui/SafeAreaInsets.h"

namespace engine::detail {

// What a browser's page decides for the window when the game runs in one (web/Page.cpp); a
// desktop has no page, and its window decides for itself.
class Page {
public:
    // The window is the page's canvas, which the page sizes to itself: nothing places it,
    // bounds it or fits it to a display.
    static bool SizesWindow();
    // The edges the page keeps clear of (its CSS safe-area insets), in the output's pixels, for
    // an output of that many pixels; all zero without a page.
    static SafeAreaInsets SafeArea(int pixelWidth, int pixelHeight);
};

}  // namespace engine::detail
