#pragma once

namespace engine {

// The edges of the screen that widgets must keep clear of (a notch, rounded corners, the home
// bar), in output pixels from each edge of the whole output. SDL2 cannot ask the system for
// them: a phone layer, or a test, says them; zero on the desktop.
struct SafeAreaInsets {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

}  // namespace engine
