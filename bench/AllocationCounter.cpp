/*
 * Counts heap allocations by replacing the program's operator new and SDL's memory functions, each
 * of which adds to a counter and leaves the work to the C library's allocator. The two counters
 * are never reset, so a benchmark takes a HeapAllocations snapshot first and
 * ReportAllocationsPerFrame subtracts it from a later one.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <SDL.h>

namespace {
// Atomic since more than one thread may allocate; relaxed order is enough for a tally that guards
// no other memory.
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> sdlAllocations{0};

// SDL's own calls, counted; SDL's defaults are the C library's, so whatever SDL allocated before
// these were set is still freed rightly.
void* SdlMalloc(size_t size) {
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void* SdlCalloc(size_t count, size_t size) {
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::calloc(count, size);
}
void* SdlRealloc(void* p, size_t size) {
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::realloc(p, size);
}
void SdlFree(void* p) { std::free(p); }

// Before main, so before SDL is started.
const bool sdlCounted = SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree) == 0;

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhausted memory below, so a request for
    // nothing gets one byte.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    auto a = static_cast<std::size_t>(align);
    // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become (100 + 63) / 64 *
    // 64 = 128. A size of 0 stays 0 here and gets one whole alignment unit below.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

bench::HeapCount bench::HeapAllocations() {
    return {allocations.load(std::memory_order_relaxed), sdlAllocations.load(std::memory_order_relaxed)};
}

void bench::ReportAllocationsPerFrame(benchmark::State& state, HeapCount before, double frames) {
    const HeapCount now = HeapAllocations();
    if (frames <= 0.0) frames = static_cast<double>(state.iterations());
    state.counters["heapAllocationsPerFrame"] = static_cast<double>(now.ours - before.ours) / frames;
    // Left out if SDL refused the functions, since a count of 0 would then look like a
    // measurement.
    if (sdlCounted)
        state.counters["sdlAllocationsPerFrame"] = static_cast<double>(now.sdl - before.sdl) / frames;
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Allocate reports failure by throwing, and an exception leaving a noexcept function ends the
// program, so it becomes null here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// Blocks from malloc and from aligned_alloc are both released with free, so the sized and aligned
// forms can ignore their extra arguments.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
