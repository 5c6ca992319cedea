#include "engine/platform/Random.h"

#include <algorithm>

namespace engine {

namespace {
constexpr uint64_t multiplier = 6364136223846793005ULL;
constexpr uint64_t stream = 54;
}  // namespace

Random::Random() { InitState(0); }

Random& Random::Shared() {
    static Random shared;
    return shared;
}

void Random::InitState(int32_t seed) {
    state = 0;
    increment = (stream << 1u) | 1u;
    NextUInt32();
    state += static_cast<uint64_t>(static_cast<uint32_t>(seed));
    NextUInt32();
}

uint32_t Random::NextUInt32() {
    const uint64_t old = state;
    state = old * multiplier + increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // The span fits in 32 unsigned bits even for Range(INT_MIN, INT_MAX).
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Draws below the threshold would make the low values slightly more likely.
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    uint32_t draw = NextUInt32();
    while (draw < threshold) {
        draw = NextUInt32();
    }
    return static_cast<int>(static_cast<int64_t>(min) + draw % span);
}

float Random::MapToRange(uint32_t u, float min, float max) {
    // In double, the float ends and their difference are exact, so u = 0 and u = 2^32 - 1
    // land exactly on min and max; the clamp only guards the rounding back to float.
    const double unit = static_cast<double>(u) / 4294967295.0;
    const double low = min;
    const double value = low + (static_cast<double>(max) - low) * unit;
    const auto result = static_cast<float>(value);
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

float Random::RangeFloat(float min, float max) { return MapToRange(NextUInt32(), min, max); }

float Random::Value() { return RangeFloat(0.0f, 1.0f); }

}  // namespace engine
