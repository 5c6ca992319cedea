// The floor under the game's cold start: a bare SDL program that makes the window the game
// makes, rasterises the pictures it rasterised at the sizes it did (from a raster log written by
// PresentClock), each made a texture in the renderer's format as the game makes it, and presents
// once.
//
//   whirlwood_cold_start_floor RASTER_LOG ART_FOLDER
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace {

uint64_t Fnv(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: whirlwood_cold_start_floor RASTER_LOG ART_FOLDER\n");
        return 2;
    }
    std::map<uint64_t, std::string> pictures;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2], ec)) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        pictures[Fnv(bytes)] = std::move(bytes);
    }
    int width = 0;
    int height = 0;
    Uint32 flags = 0;
    struct Raster {
        const std::string* svg;
        int w;
        int h;
    };
    std::vector<Raster> rasters;
    std::ifstream log(argv[1]);
    for (std::string line; std::getline(log, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "window") {
            if (width == 0) words >> width >> height >> flags;
            continue;
        }
        int w = 0;
        int h = 0;
        words >> w >> h;
        auto found = pictures.find(std::stoull(first, nullptr, 16));
        if (found != pictures.end() && w > 0 && h > 0) rasters.push_back({&found->second, w, h});
    }
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "whirlwood_cold_start_floor: %s names no window\n", argv[1]);
        return 2;
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("Whirlwood", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    // The software renderer's pixels go to the window as they are, as the game shows them,
    // not through an OpenGL texture.
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (named && SDL_strcasecmp(named, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // The renderer's first plain 32-bit format with alpha, as the game's rasters take.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        Uint32 f = info.texture_formats[i];
        if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_BITSPERPIXEL(f) == 32 && SDL_ISPIXELFORMAT_ALPHA(f)) {
            format = f;
            break;
        }
    }
    std::vector<SDL_Texture*> textures;
    for (const Raster& r : rasters) {
        SDL_RWops* rw = SDL_RWFromConstMem(r.svg->data(), static_cast<int>(r.svg->size()));
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, r.w, r.h) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!s) continue;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0);
        SDL_FreeSurface(s);
        if (!converted) continue;
        SDL_Texture* t =
            SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, converted->w, converted->h);
        if (t) SDL_UpdateTexture(t, nullptr, converted->pixels, converted->pitch);
        SDL_FreeSurface(converted);
        if (t) textures.push_back(t);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (!textures.empty()) SDL_RenderCopy(renderer, textures.front(), nullptr, nullptr);
    SDL_RenderPresent(renderer);
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::printf("%zu pictures\n", textures.size());
    return 0;
}
