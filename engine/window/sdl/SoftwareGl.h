#pragma once
#include <string_view>

struct SDL_Renderer;

namespace engine::detail {

// An OpenGL that is no GPU at all: Mesa's software rasterisers (llvmpipe, softpipe, swrast), which
// SDL takes for an accelerated renderer where a machine has no GPU driver. They draw the game's
// frames at well under half the rate of the engine's own software path, for more processor time.
class SoftwareGl {
public:
    // Whether an OpenGL renderer string (GL_RENDERER) names one of them.
    static bool Named(std::string_view glRenderer);
    // Whether `renderer` is SDL's OpenGL (or OpenGL ES) renderer on one of them; false for any
    // other renderer, and when the driver does not say.
    static bool Drives(SDL_Renderer* renderer);
};

}  // namespace engine::detail
