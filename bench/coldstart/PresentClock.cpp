// Preloaded into a program whose cold start is measured (LD_PRELOAD): the game or its floor.
// - WHIRLWOOD_START_NS (wall clock in nanoseconds, taken just before the program was started)
//   and WHIRLWOOD_PRESENT_LOG: at the first present of a frame, the milliseconds since then and
//   the processor time the process has used so far (all its threads) are appended to the log,
//   one line.
// - WHIRLWOOD_RASTER_LOG: every SVG rasterised is appended as "HASH WIDTH HEIGHT" (FNV-1a of the
//   file's bytes), and every window made as "window WIDTH HEIGHT FLAGS", so that a bare program
//   can make the same window and rasterise the same pictures.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace {

template <typename F>
F Next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) std::abort();
    return reinterpret_cast<F>(f);
}

void Append(const char* variable, const char* line) {
    const char* path = std::getenv(variable);
    if (!path) return;
    if (std::FILE* f = std::fopen(path, "a")) {
        std::fputs(line, f);
        std::fclose(f);
    }
}

bool presented = false;

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto next = Next<decltype(&SDL_RenderPresent)>("SDL_RenderPresent");
    next(renderer);
    if (presented) return;
    presented = true;
    const char* start = std::getenv("WHIRLWOOD_START_NS");
    if (!start) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const double cpuMs = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
    char line[64];
    std::snprintf(line, sizeof line, "%.1f %.1f\n", static_cast<double>(ns - std::atoll(start)) / 1e6, cpuMs);
    Append("WHIRLWOOD_PRESENT_LOG", line);
}

SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height) {
    static const auto next = Next<decltype(&IMG_LoadSizedSVG_RW)>("IMG_LoadSizedSVG_RW");
    if (std::getenv("WHIRLWOOD_RASTER_LOG") && src) {
        Sint64 at = SDL_RWtell(src);
        Sint64 size = SDL_RWsize(src);
        if (at >= 0 && size > at) {
            std::vector<unsigned char> bytes(static_cast<size_t>(size - at));
            size_t got = SDL_RWread(src, bytes.data(), 1, bytes.size());
            SDL_RWseek(src, at, RW_SEEK_SET);
            uint64_t h = 1469598103934665603ull;
            for (size_t i = 0; i < got; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
            char line[96];
            std::snprintf(line, sizeof line, "%016llx %d %d\n", static_cast<unsigned long long>(h), width,
                          height);
            Append("WHIRLWOOD_RASTER_LOG", line);
        }
    }
    return next(src, width, height);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    static const auto next = Next<decltype(&SDL_CreateWindow)>("SDL_CreateWindow");
    char line[96];
    std::snprintf(line, sizeof line, "window %d %d %u\n", w, h, flags);
    Append("WHIRLWOOD_RASTER_LOG", line);
    return next(title, x, y, w, h, flags);
}

}  // extern "C"
