#pragma once
#include <cstdint>

#include <benchmark/benchmark.h>

// Every heap allocation made through operator new in this benchmark program is counted, and
// every one SDL and its libraries make through SDL_malloc, SDL_calloc and SDL_realloc, so that a
// benchmark can report how many a steady frame makes, ours and SDL's (the goal for ours is none).
namespace bench {
struct HeapCount {
    uint64_t ours = 0;
    uint64_t sdl = 0;
};
HeapCount HeapAllocations();

// Reports as the counters "heapAllocationsPerFrame" (ours) and "sdlAllocationsPerFrame" the
// allocations made since `before` over `frames` frames (the benchmark's iterations by default).
// The count is taken before the counters are written, since adding a counter allocates too.
void ReportAllocationsPerFrame(benchmark::State& state, HeapCount before, double frames = 0.0);
}  // namespace bench
