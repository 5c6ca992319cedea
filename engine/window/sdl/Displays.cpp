/*
 * Asks SDL afresh on every call and keeps nothing between calls, so a display plugged in or
 * removed shows up in the next answer.
 */
#include "window/sdl/Displays.h"

#include <SDL.h>

namespace engine::detail {

std::vector<ScreenArea> Displays::UsableAreas() {
    std::vector<ScreenArea> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        // The full bounds stand in when SDL cannot give the usable ones.
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

double Displays::DotsPerInchAt(const ScreenArea& area) {
    SDL_Rect r{area.x, area.y, area.width, area.height};
    int display = SDL_GetRectDisplayIndex(&r);
    float horizontal = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &horizontal, nullptr) != 0) return 0.0;
    return horizontal;
}

}  // namespace engine::detail
