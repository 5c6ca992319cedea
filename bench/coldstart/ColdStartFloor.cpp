// The floors under the game's cold start: bare SDL programs that make the window the game makes
// (from a raster log written by PresentClock), make the pictures it made at the sizes it did into
// textures in the renderer's format, and present once.
//
//   whirlwood_cold_start_floor warm RASTER_LOG RASTER_FOLDER
//   whirlwood_cold_start_floor rasterise RASTER_LOG ART_FOLDER
//
// warm: the floor of a start with the raster cache full. It reads the very files the game's
// cache holds for those pictures and uploads their pixels as they are, without looking at them.
// rasterise: the floor of the very first start, with the cache empty. It rasterises the SVGs and
// converts them to the renderer's format, then uploads them.
//
// Each reads or rasterises on as many threads as the game does (the caller and its job pool's
// workers), so that neither floor is slower for doing in turn what the game does side by side.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace {

uint64_t Fnv(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// As the engine's job pool: the cores but one as workers, at most seven, with the caller too.
void ForEachOnThreads(size_t count, const std::function<void(size_t)>& body) {
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const size_t threads = std::min<size_t>({count, std::min(cores - 1, 7u) + 1});
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) body(i);
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
}

struct Logged {
    std::string hash;  // 16 hex digits, as the log and the cache's file names write it
    int w = 0;
    int h = 0;
};

// Pixels ready to upload: rows of `pitch` bytes in `format`, owned by whichever holder is set.
struct Ready {
    Uint32 format = 0;
    int w = 0;
    int h = 0;
    int pitch = 0;
    const void* pixels = nullptr;
    std::unique_ptr<uint8_t[]> file;
    SDL_Surface* surface = nullptr;
};

// A raster file as the game's cache writes it: a header (its version at 8, its own width and
// height at 28 and 32, little-endian; from version 3 its pixel format at 36 and 44 bytes long,
// before that RGBA bytes and 36), the pixels, an 8-byte checksum. Read whole into memory that is
// not zeroed first. (Version 2 is read for the figures from before version 3.)
bool ReadRaster(const std::filesystem::path& file, Ready& out) {
    constexpr size_t kLeast = 44;  // the longest header, so that each field below is there
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && info.st_size > static_cast<off_t>(kLeast);
    const size_t size = ok ? static_cast<size_t>(info.st_size) : 0;
    if (ok) {
        out.file.reset(new uint8_t[size]);
        for (size_t got = 0; ok && got < size;) {
            const ssize_t n = ::read(fd, out.file.get() + got, size - got);
            ok = n > 0;
            if (ok) got += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    if (!ok) return false;
    uint32_t version = 0, w = 0, h = 0, format = SDL_PIXELFORMAT_RGBA32;
    std::memcpy(&version, out.file.get() + 8, 4);
    std::memcpy(&w, out.file.get() + 28, 4);
    std::memcpy(&h, out.file.get() + 32, 4);
    if (version >= 3) std::memcpy(&format, out.file.get() + 36, 4);
    const size_t kHeader = version >= 3 ? 44 : 36;
    if (w == 0 || h == 0 || size != kHeader + size_t{w} * h * 4 + 8) return false;
    out.format = format;
    out.w = static_cast<int>(w);
    out.h = static_cast<int>(h);
    out.pitch = static_cast<int>(w * 4);
    out.pixels = out.file.get() + kHeader;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "warm" && mode != "rasterise") {
        std::fprintf(stderr,
                     "usage: whirlwood_cold_start_floor warm RASTER_LOG RASTER_FOLDER\n"
                     "       whirlwood_cold_start_floor rasterise RASTER_LOG ART_FOLDER\n");
        return 2;
    }
    const bool warm = mode == "warm";
    const std::filesystem::path folder = argv[3];
    int width = 0;
    int height = 0;
    Uint32 flags = 0;
    std::vector<Logged> logged;
    std::ifstream log(argv[2]);
    for (std::string line; std::getline(log, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "window") {
            if (width == 0) words >> width >> height >> flags;
            continue;
        }
        Logged l{first};
        words >> l.w >> l.h;
        if (l.hash.size() == 16 && l.w > 0 && l.h > 0) logged.push_back(l);
    }
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "whirlwood_cold_start_floor: %s names no window\n", argv[2]);
        return 2;
    }
    // The SVGs, by the hash the log names them by.
    std::map<uint64_t, std::string> pictures;
    if (!warm) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() != ".svg") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            pictures[Fnv(bytes)] = std::move(bytes);
        }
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
    std::vector<Ready> ready(logged.size());
    ForEachOnThreads(logged.size(), [&](size_t i) {
        const Logged& l = logged[i];
        if (warm) {
            const std::string name =
                l.hash + "-" + std::to_string(l.w) + "x" + std::to_string(l.h) + ".raster";
            if (!ReadRaster(folder / name, ready[i])) ready[i] = Ready{};
            return;
        }
        auto found = pictures.find(std::stoull(l.hash, nullptr, 16));
        if (found == pictures.end()) return;
        const std::string& svg = found->second;
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, l.w, l.h) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!s) return;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0);
        SDL_FreeSurface(s);
        if (!converted) return;
        ready[i] =
            Ready{format, converted->w, converted->h, converted->pitch, converted->pixels, {}, converted};
    });
    std::vector<SDL_Texture*> textures;
    for (Ready& r : ready) {
        if (!r.pixels) continue;
        SDL_Texture* t = SDL_CreateTexture(renderer, r.format, SDL_TEXTUREACCESS_STATIC, r.w, r.h);
        if (t) SDL_UpdateTexture(t, nullptr, r.pixels, r.pitch);
        if (r.surface) SDL_FreeSurface(r.surface);
        r.file.reset();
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
    // Warm, the pictures the cache does not hold (the window's icon, rasterised at every start) are
    // not the floor's.
    std::printf("%zu pictures\n", textures.size());
    return textures.empty() ? 1 : 0;
}
