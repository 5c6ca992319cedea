#pragma once
#include <vector>

#include "engine/window/WindowPlacement.h"

namespace engine::detail {

// What SDL's video subsystem (started) says of the displays now.
class Displays {
public:
    // Every display's usable area (less its panels and docks), in SDL's display order; a display
    // that gives none is left out, and the first is the primary one.
    static std::vector<ScreenArea> UsableAreas();
    // The horizontal dots per inch of the display under the centre of `area`; 0 when unknown.
    static double DotsPerInchAt(const ScreenArea& area);
};

}  // namespace engine::detail
