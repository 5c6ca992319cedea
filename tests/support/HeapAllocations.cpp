/*
 * Replaces the program's global operator new and delete with malloc and free, passing the new
 * forms through one helper that adds to a per-thread counter while that thread is counting. Start
 * and Stop must therefore be called on the thread that runs the measured code.
 */
#include "support/HeapAllocations.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;

void* Allocate(std::size_t size) noexcept {
    if (counting) ++allocations;
    // malloc(0) may return null, which the throwing forms would report as bad_alloc, so 0 bytes
    // becomes 1.
    return std::malloc(size ? size : 1);
}
}  // namespace

void heap_allocations::Start() {
    allocations = 0;
    counting = true;
}

long heap_allocations::Stop() {
    counting = false;
    return allocations;
}

// Every form that is not over-aligned, so that what one of them allocates another frees.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
