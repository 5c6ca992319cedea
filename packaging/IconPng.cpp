// Rasterises the game's icon (an SVG) to a square PNG for the desktop's icon theme, at build
// time, with the same SVG rasteriser the game draws its pictures with, so the small icons match
// the game's own look and no binary picture is kept in the repository.
//
//   whirlwood_icon_png SVG SIZE PNG
#include <charconv>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace {

constexpr int kLargestSize = 1024;

int Fail(const char* what, const char* detail) {
    std::fprintf(stderr, "whirlwood_icon_png: %s%s%s\n", what, detail[0] != '\0' ? ": " : "", detail);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: whirlwood_icon_png SVG SIZE PNG\n");
        return 2;
    }
    int size = 0;
    const char* sizeEnd = argv[2] + std::strlen(argv[2]);
    auto [end, parseError] = std::from_chars(argv[2], sizeEnd, size);
    if (parseError != std::errc() || end != sizeEnd || size < 1 || size > kLargestSize) {
        std::fprintf(stderr, "whirlwood_icon_png: SIZE must be a whole number from 1 to %d, not '%s'\n",
                     kLargestSize, argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (in == nullptr) return Fail("cannot open the SVG", SDL_GetError());
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (picture == nullptr) return Fail("cannot rasterise the SVG", IMG_GetError());
    // An icon theme files pictures by their size: a picture that is not square would be
    // stretched by the desktop.
    if (picture->w != size || picture->h != size) {
        SDL_FreeSurface(picture);
        return Fail("the SVG is not square", argv[1]);
    }
    const bool saved = IMG_SavePNG(picture, argv[3]) == 0;
    SDL_FreeSurface(picture);
    if (!saved) return Fail("cannot write the PNG", IMG_GetError());
    IMG_Quit();
    SDL_Quit();
    return 0;
}
