#include "window/sdl/SoftwareGl.h"

#include <cctype>
#include <cstring>
#include <string>

#include <SDL.h>

namespace engine::detail {

namespace {
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, the same in OpenGL and OpenGL ES
}

bool SoftwareGl::Named(std::string_view glRenderer) {
    std::string lower;
    for (char c : glRenderer) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // swrast calls itself "Software Rasterizer".
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (lower.find(name) != std::string::npos) return true;
    }
    return false;
}

bool SoftwareGl::Drives(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    // The renderer's context is the current one once SDL has made it.
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name && Named(reinterpret_cast<const char*>(name));
}

}  // namespace engine::detail
