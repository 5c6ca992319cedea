/*
 * Checks the random generator for repeatability and for correct ranges. Fixed seeds make the
 * statistical tests give the same result on each run, so a failure means the algorithm changed and
 * not bad luck. Raw output is compared with a known sequence, integer draws are tested as
 * half-open ranges, and float draws as closed ones, where both ends can occur.
 */
#include "engine/platform/Random.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

using engine::Random;

namespace {

// Asks whether a call compiles without making it, so a refused argument type becomes a testable
// fact instead of a build error.
template <typename T>
concept RangeAccepts = requires(Random random, T value) {
    random.Range(value, value);
};

// Mixed or non-int arguments must not quietly pick the integer draw.
static_assert(RangeAccepts<int>);
static_assert(!RangeAccepts<float>);
static_assert(!RangeAccepts<double>);
static_assert(!RangeAccepts<unsigned>);

// Takes the generator by reference and moves it forward by count draws, so a second call continues
// the sequence.
std::vector<uint32_t> Draws(Random& random, int count) {
    std::vector<uint32_t> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(random.NextUInt32());
    }
    return draws;
}

}  // namespace

TEST(Random, MatchesThePcg32ReferenceSequence) {
    // pcg32-demo's first six outputs for initial state 42, stream 54: the same bits on every
    // platform and compiler, or replays and traces would differ between machines.
    Random random;
    random.InitState(42);
    EXPECT_EQ(Draws(random, 6), (std::vector<uint32_t>{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293,
                                                       0xbfa4784b, 0xcbed606e}));
}

TEST(Random, ReseedingWithTheSameSeedRepeatsEveryKindOfDraw) {
    for (const int32_t seed : {0, 1, -1, 42, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(seed);
        Random random;
        // Interleaves the three kinds of draw on one generator, so a draw that used up a varying
        // amount of state would shift those after it. A double holds int and float values exactly,
        // which makes comparing with == valid.
        auto drawMix = [&random] {
            std::vector<double> values;
            for (int i = 0; i < 50; ++i) {
                values.push_back(random.Range(-100, 100));
                values.push_back(random.RangeFloat(-2.0f, 3.0f));
                values.push_back(random.Value());
            }
            return values;
        };
        random.InitState(seed);
        const auto first = drawMix();
        random.InitState(seed);
        EXPECT_EQ(drawMix(), first);
    }
    Random a;
    Random b;
    a.InitState(1);
    b.InitState(2);
    EXPECT_NE(Draws(a, 4), Draws(b, 4));
}

TEST(Random, SharedIsOneGeneratorForTheProcess) {
    EXPECT_EQ(&Random::Shared(), &Random::Shared());
    // Reseeding through one call and drawing through another works only if both reach the same
    // state.
    Random::Shared().InitState(7);
    const auto first = Random::Shared().NextUInt32();
    Random::Shared().InitState(7);
    EXPECT_EQ(Random::Shared().NextUInt32(), first);
}

TEST(Random, IntegerDrawIsHalfOpenAndReachesEveryValue) {
    struct Case {
        int min, max;
    };
    // Range(-3, 2) may give -3 to 1, five values, which equals max - min. With 2000 draws over at
    // most five values, a missing one points to a fault in the mapping.
    for (const Case c : {Case{7, 10}, Case{-3, 2}, Case{0, 1}, Case{-10, -7}}) {
        SCOPED_TRACE(::testing::Message() << "Range(" << c.min << ", " << c.max << ")");
        Random random;
        random.InitState(3);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min);
    }
}

TEST(Random, IntegerDrawWithAnEmptyRangeAnswersMin) {
    Random random;
    EXPECT_EQ(random.Range(7, 7), 7);
    // A reversed range counts as empty and gives its first argument, not the smaller one.
    EXPECT_EQ(random.Range(10, 7), 10);
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, IntegerDrawOverTheWholeIntRangeDoesNotOverflow) {
    Random random;
    random.InitState(9);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // The width is 4294967295, which fits in 32 unsigned bits but overflows a signed int.
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        sawNegative = sawNegative || value < 0;
        sawPositive = sawPositive || value > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

TEST(Random, FloatMappingReachesBothEndsExactly) {
    struct Case {
        float min, max;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{-5.5f, 3.25f}, Case{0.1f, 0.7f}, Case{1e-3f, 1e6f},
                         Case{-1e30f, 1e30f}, Case{2.0f, 2.0f}, Case{5.0f, -5.0f}}) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << "]");
        EXPECT_EQ(Random::MapToRange(0u, c.min, c.max), c.min);
        // Equality is exact on purpose: min + (max - min) can round to a neighbour of max, so the
        // top input needs care.
        EXPECT_EQ(Random::MapToRange(0xFFFFFFFFu, c.min, c.max), c.max);
        // Ranges may be given backwards, as in 5 to -5, so the bounds are ordered before
        // comparing.
        const float low = std::min(c.min, c.max);
        const float high = std::max(c.min, c.max);
        // Inputs next to the ends and the middle. 0xFFFFFFFE already rounds to 2^32 as a float, so
        // rounding near the top must not carry the result past max.
        for (const uint32_t u : {1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFF00u, 0xFFFFFFFEu}) {
            const float value = Random::MapToRange(u, c.min, c.max);
            EXPECT_GE(value, low) << u;
            EXPECT_LE(value, high) << u;
        }
    }
    // 0x80000000 divided by 0xFFFFFFFF is slightly more than one half, so this comparison allows
    // for rounding.
    EXPECT_FLOAT_EQ(Random::MapToRange(0x80000000u, 0.0f, 1.0f), 0.5f);
}

TEST(Random, FloatDrawsStayInsideTheRange) {
    Random random;
    random.InitState(5);
    // Both start outside the drawn range on the far side, so the first draw replaces them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const float value = random.RangeFloat(0.25f, 0.75f);
        ASSERT_GE(value, 0.25f);
        ASSERT_LE(value, 0.75f);
        const float unit = random.Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // Spread over the range, not stuck at one end.
    EXPECT_LT(lowest, 0.26f);
    EXPECT_GT(highest, 0.74f);
}
