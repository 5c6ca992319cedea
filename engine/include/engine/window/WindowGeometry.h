#pragma once

namespace engine {

// A window's size in points (what mouse positions are given in) and in real pixels (what it
// draws at); they differ on HiDPI screens.
struct WindowGeometry {
    int pointWidth = 0;
    int pointHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

}  // namespace engine
