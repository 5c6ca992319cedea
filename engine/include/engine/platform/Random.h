#pragma once

#include <cstdint>

namespace engine {

// The one shared random generator of the process.
//
// The generator is PCG32 (O'Neill's pcg32, XSH-RR output, fixed stream 54), so a seed gives
// the same draws on every platform and with every standard library; no std:: distribution is
// involved. It is not thread-safe: the game draws from it on the main thread only.
//
// Integer and float draws have different names on purpose: `Range(int, int)` is half-open and
// `RangeFloat(float, float)` is inclusive, and a call like `Range(0, 1.5f)` must not silently
// pick one of them. `Range` accepts exactly two `int`s; any other argument types do not
// compile (cast explicitly, e.g. `Range(0, static_cast<int>(list.size()))`).
class Random {
public:
    // Seeded with 0 until the game reseeds it.
    Random();

    // The generator shared by the whole process.
    static Random& Shared();

    // Restarts the sequence. The seed's 32 bits (two's complement) are the PCG32 initial
    // state with stream 54: seed 42 reproduces the reference pcg32 demo output.
    void InitState(int32_t seed);

    // A uniform draw in [min, max): min included, max excluded; min when max <= min.
    // Unbiased (rejection sampling), and the full int range works without overflow.
    int Range(int min, int max);
    template <typename A, typename B>
    int Range(A min, B max) = delete;

    // A uniform draw in [min, max], both ends included (also when max < min: the result then
    // lies in [max, min]). Consumes one 32-bit draw.
    float RangeFloat(float min, float max);

    // RangeFloat(0, 1).
    float Value();

    // The next raw 32-bit output.
    uint32_t NextUInt32();

    // How a raw 32-bit draw becomes a float in [min, max]: u = 0 gives exactly min and
    // u = 0xFFFFFFFF exactly max. Public so the ends can be checked without luck.
    static float MapToRange(uint32_t u, float min, float max);

private:
    uint64_t state = 0;
    uint64_t increment = 0;
};

}  // namespace engine
