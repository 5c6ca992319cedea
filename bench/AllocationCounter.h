#pragma once
#include <cstdint>

#include <benchmark/benchmark.h>

// Every heap allocation made through operator new in this benchmark program is counted, so that
// a benchmark can report how many a steady frame makes (the goal is none).
namespace bench {
uint64_t HeapAllocations();

// Reports as the counter "heapAllocationsPerFrame" the allocations made since `before` over
// `frames` frames (the benchmark's iterations by default). The count is taken before the counter
// is written, since adding a counter allocates too.
void ReportAllocationsPerFrame(benchmark::State& state, uint64_t before, double frames = 0.0);
}  // namespace bench
