#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace engine {

// The pixels of a frame's ground, kept from one frame to put back in the next: the bars, the
// view's background and the still pictures at the bottom of the draw list (the backdrop). They
// are drawn again each frame over the whole screen, three passes of every pixel at a phone's
// size (the backdrop blended, where its raster is a pixel short of opaque), and come out the
// same every time; one copy puts them back.
//
// A ground is told by a key of everything its pixels are made from (the surface, the mapping,
// the colours, each picture's raster, place and tint): the key of a frame is offered after its
// ground is painted, and kept with its pixels when the same key came the frame before, so a
// ground that changes every frame costs no copy. Restore puts kept pixels back only for the
// very key they were kept under.
class GroundCache {
public:
    // Everything a ground's pixels come from, word by word.
    class Key {
    public:
        void Clear() { words_.clear(); }
        void Add(uint32_t word) { words_.push_back(word); }
        void Add(int word) { Add(static_cast<uint32_t>(word)); }
        void Add(float word) { Add(std::bit_cast<uint32_t>(word)); }
        void Add(const void* pointer) {
            const auto bits = reinterpret_cast<uintptr_t>(pointer);
            Add(static_cast<uint32_t>(bits));
            Add(static_cast<uint32_t>(static_cast<uint64_t>(bits) >> 32));
        }
        void Reserve(size_t words) { words_.reserve(words); }
        bool operator==(const Key&) const = default;
        bool Empty() const { return words_.empty(); }

    private:
        std::vector<uint32_t> words_;
    };

    GroundCache() = default;
    ~GroundCache();
    GroundCache(const GroundCache&) = delete;
    GroundCache& operator=(const GroundCache&) = delete;

    // Puts the pixels kept under `key` into `pixels`; false, with nothing written, when none are.
    // `drawn`: the items the ground's painting drew.
    bool Restore(SDL_Surface* pixels, const Key& key, int& drawn) const;
    // `pixels` hold the ground of `key`, its painting having drawn `drawn` items.
    void Offer(SDL_Surface* pixels, const Key& key, int drawn);
    // Nothing kept any more.
    void Clear();

private:
    SDL_Surface* saved_ = nullptr;
    Key kept_;  // what saved_ holds; empty: nothing
    int keptDrawn_ = 0;
    Key last_;  // the ground offered last
};

}  // namespace engine
