#include "platform/sdl/ProgramPath.h"

#include <string>

#include <SDL.h>

namespace engine::detail {

std::optional<std::filesystem::path> ProgramPath::Folder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return std::nullopt;
    std::string folder(base);
    SDL_free(base);
    // SDL ends the folder with a separator; without it the path compares and joins plainly.
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty()) return std::nullopt;
    return std::filesystem::path(folder);
}

}  // namespace engine::detail
