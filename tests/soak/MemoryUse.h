#pragma once
#include <cstdint>

// How much memory the process holds now: the pages it has in RAM, and the bytes its heap has
// handed out and not had back. The heap figure is the one to watch for a leak: it counts live
// allocations only, while the resident size also keeps what the allocator has cached (and, under
// AddressSanitizer, the quarantine of freed blocks and the shadow memory).
struct MemoryUse {
    int64_t residentBytes = 0;
    int64_t heapBytes = 0;

    static MemoryUse Now();
};
