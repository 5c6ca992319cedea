#pragma once
#include <filesystem>
#include <string>
#include <utility>

struct SDL_Window;

// The size the X server gives a window (as xwininfo says it, on `display`), which is what shows,
// whatever SDL believes; 0 x 0 off X11 or when it cannot be told. Its files go in `scratch`.
std::pair<int, int> RealX11Size(SDL_Window* window, const std::string& display,
                                const std::filesystem::path& scratch);
