#include "render/sdl/FontFaceCheck.h"

#include <filesystem>
#include <system_error>

#include <SDL_ttf.h>

namespace engine {

// Any size will do: what is asked is whether the file is a face SDL_ttf can draw.
bool FontFaceOpens(const FontFace& face) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(face.file, error)) return false;
    if (TTF_Init() != 0) return false;
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), 16, face.index);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    return font != nullptr;
}

}  // namespace engine
