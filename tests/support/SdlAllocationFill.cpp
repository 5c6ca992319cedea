#include "support/SdlAllocationFill.h"

#include <malloc.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>

#include <SDL.h>

namespace {

SDL_malloc_func previousMalloc = nullptr;
SDL_calloc_func previousCalloc = nullptr;
SDL_realloc_func previousRealloc = nullptr;
SDL_free_func previousFree = nullptr;
bool active = false;
float fill = 0.0f;

// The whole usable block from `from` on, so that a later realloc that grows in place finds it
// filled too. The blocks come from the C library's malloc, which SDL forwards to.
void Fill(void* block, size_t from) {
    size_t size = malloc_usable_size(block);
    auto* bytes = static_cast<unsigned char*>(block);
    for (size_t at = from; at + sizeof fill <= size; at += sizeof fill)
        std::memcpy(bytes + at, &fill, sizeof fill);
}

void* Malloc(size_t size) {
    void* block = previousMalloc(size);
    if (block) Fill(block, 0);
    return block;
}

void* Realloc(void* old, size_t size) {
    size_t kept = old ? malloc_usable_size(old) : 0;
    void* block = previousRealloc(old, size);
    if (block) Fill(block, kept);
    return block;
}

}  // namespace

SdlAllocationFill::SdlAllocationFill(float value) {
    if (active) throw std::logic_error("one SdlAllocationFill at a time");
    SDL_GetMemoryFunctions(&previousMalloc, &previousCalloc, &previousRealloc, &previousFree);
    fill = value;
    // Blocks made before are freed by the same free as ours: both are the C library's.
    if (SDL_SetMemoryFunctions(Malloc, previousCalloc, Realloc, previousFree) != 0)
        throw std::runtime_error(SDL_GetError());
    active = true;
}

SdlAllocationFill::~SdlAllocationFill() {
    SDL_SetMemoryFunctions(previousMalloc, previousCalloc, previousRealloc, previousFree);
    active = false;
}
