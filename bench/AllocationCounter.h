#pragma once
#include <cstdint>

// Every heap allocation made through operator new in this benchmark program is counted, so that
// a benchmark can report how many a steady frame makes (the goal is none).
namespace bench {
uint64_t HeapAllocations();
}  // namespace bench
