#pragma once

// While one lives, every block that SDL and the libraries built on it (SDL_image and its SVG
// rasteriser among them) allocate or grow comes filled with copies of `value`, as if the heap
// still held an earlier picture's numbers. A library that reads memory it never wrote then reads
// the same thing on every run, and a picture that depends on it shows that on every run, not
// only after the heap happens to be reused. Calloc is left alone: its blocks are zero by
// contract. One at a time; the allocator in force before is back when it goes.
class SdlAllocationFill {
public:
    explicit SdlAllocationFill(float value);
    ~SdlAllocationFill();
    SdlAllocationFill(const SdlAllocationFill&) = delete;
    SdlAllocationFill& operator=(const SdlAllocationFill&) = delete;
};
