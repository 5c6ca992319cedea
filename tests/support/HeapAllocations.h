#pragma once

// Counts the heap allocations made on this thread while a test asks for it. The test program
// replaces the global operator new (HeapAllocations.cpp): the one way to see every allocation,
// the standard library's included; outside a counted stretch it only forwards to malloc.
namespace heap_allocations {

void Start();
// The allocations since Start(), and counting stops.
long Stop();

}  // namespace heap_allocations
