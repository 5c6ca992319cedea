#include "soak/MemoryUse.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define WHIRLWOOD_HEAP_OF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WHIRLWOOD_HEAP_OF_ASAN 1
#endif
#endif

#ifdef WHIRLWOOD_HEAP_OF_ASAN
// From the sanitizer runtime's allocator interface, whose header not every compiler installs.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

int64_t ResidentBytes() {
    // statm: total program size, then the resident set, both in pages.
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0;
    int64_t resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<int64_t>(::sysconf(_SC_PAGESIZE));
}

int64_t HeapBytes() {
#ifdef WHIRLWOOD_HEAP_OF_ASAN
    // AddressSanitizer's allocator replaces malloc; glibc's counters would see nothing.
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    // Blocks in use from the arenas, and the large ones glibc maps on their own.
    struct mallinfo2 info = ::mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

}  // namespace

MemoryUse MemoryUse::Now() { return {ResidentBytes(), HeapBytes()}; }
