#include "audio/sdl/SoftLimiter.h"

#include <cmath>
#include <cstdlib>

namespace engine::detail {

int16_t SoftLimiter::Apply(int sample) {
    const int magnitude = std::abs(sample);
    if (magnitude <= kKnee) return static_cast<int16_t>(sample);
    // tanh keeps the slope 1 at the knee, so the bend itself adds no edge to the sound.
    constexpr double room = kCeiling - kKnee;
    const double bent = kKnee + room * std::tanh((magnitude - kKnee) / room);
    const int out = static_cast<int>(bent);  // truncated: stays under the ceiling
    return static_cast<int16_t>(sample < 0 ? -out : out);
}

void SoftLimiter::Apply(int16_t* samples, int count) {
    for (int i = 0; i < count; ++i) samples[i] = Apply(samples[i]);
}

}  // namespace engine::detail
