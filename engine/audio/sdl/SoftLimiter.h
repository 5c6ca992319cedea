#pragma once
#include <cstdint>

namespace engine::detail {

// The last step of the mix: samples up to kKnee pass untouched; louder ones are bent smoothly
// towards kCeiling, 1 dB under full scale, and never reach it. Several loud sounds at once (a
// boss that bursts while a knife sticks) then sound loud rather than clipped. Without memory:
// the same samples in give the same samples out.
class SoftLimiter {
public:
    static constexpr int kKnee = 20000;
    static constexpr int kCeiling = 29000;  // under 29,204, which is -1 dBFS

    static int16_t Apply(int sample);
    static void Apply(int16_t* samples, int count);
};

}  // namespace engine::detail
