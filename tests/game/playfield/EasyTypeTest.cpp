/*
 * Checks the easing curves against values worked out by hand, and the lookup that picks a curve by
 * its stored number. One table holds a row per curve, and most tests walk it, so a new curve needs
 * a row at the index equal to its number. The remaining tests cover input outside 0 to 1 and
 * numbers that have no curve.
 */
#include "game/playfield/EasyType.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include <gtest/gtest.h>

namespace VarnelGames {
namespace {

struct Curve {
    // Must equal the entry of LerpTypeNames at the same index; the dispatch test compares them.
    std::string_view name;
    float (*fn)(float);
    // True for curves built from two halves, which must meet at exactly 0.5.
    bool inOut;
    float atQuarter;       // value at t = 0.25, worked out by hand
    float atThreeQuarter;  // value at t = 0.75
};

// Indexed by the curve's stored number: row i must be LerpType i.
constexpr std::array<Curve, 13> Curves{{
    {"Liner", EasyType::Liner, false, 0.25f, 0.75f},
    {"EaseInQuad", EasyType::EaseInQuad, false, 0.0625f, 0.5625f},
    {"EaseOutQuad", EasyType::EaseOutQuad, false, 0.4375f, 0.9375f},
    {"EaseInOutQuad", EasyType::EaseInOutQuad, true, 0.125f, 0.875f},
    {"EaseInCubic", EasyType::EaseInCubic, false, 0.015625f, 0.421875f},
    {"EaseOutCubic", EasyType::EaseOutCubic, false, 0.578125f, 0.984375f},
    {"EaseInOutCubic", EasyType::EaseInOutCubic, true, 0.0625f, 0.9375f},
    {"EaseInQuart", EasyType::EaseInQuart, false, 0.00390625f, 0.31640625f},
    {"EaseOutQuart", EasyType::EaseOutQuart, false, 0.68359375f, 0.99609375f},
    {"EaseInOutQuart", EasyType::EaseInOutQuart, true, 0.03125f, 0.96875f},
    {"EaseInQuint", EasyType::EaseInQuint, false, 0.0009765625f, 0.2373046875f},
    {"EaseOutQuint", EasyType::EaseOutQuint, false, 0.7626953125f, 0.9990234375f},
    {"EaseInOutQuint", EasyType::EaseInOutQuint, true, 0.015625f, 0.984375f},
}};

TEST(EasyType, EveryCurveRunsFromZeroToOne) {
    for (const Curve& curve : Curves) {
        SCOPED_TRACE(curve.name);
        // Compared exactly, not within a tolerance: both ends must be hit without rounding error.
        EXPECT_EQ(curve.fn(0.0f), 0.0f);
        EXPECT_EQ(curve.fn(1.0f), 1.0f);
    }
}

TEST(EasyType, EveryCurveFollowsItsFormulaOnBothHalves) {
    for (const Curve& curve : Curves) {
        SCOPED_TRACE(curve.name);
        // The two points lie on either side of the middle, so both branches of an in-out curve are
        // run. EaseInOutQuad, for example, gives 2 * 0.25 * 0.25 = 0.125 here and 1 - 0.125 =
        // 0.875 at 0.75.
        EXPECT_FLOAT_EQ(curve.fn(0.25f), curve.atQuarter);
        EXPECT_FLOAT_EQ(curve.fn(0.75f), curve.atThreeQuarter);
    }
}

TEST(EasyType, InOutCurvesMeetExactlyAtTheMiddle) {
    for (const Curve& curve : Curves) {
        if (curve.inOut) {
            SCOPED_TRACE(curve.name);
            EXPECT_EQ(curve.fn(0.5f), 0.5f);
        }
    }
}

TEST(EasyType, CurvesAreNotClampedOutsideZeroToOne) {
    // Past the end an even power turns back: 1 - (-0.1)^2 = 0.99. The odd power of EaseOutCubic
    // overshoots instead: 1 - (-0.1)^3 = 1.001. Clamping t or the result would change these
    // values.
    EXPECT_NEAR(EasyType::EaseOutQuad(1.1f), 0.99f, 1e-6f);
    EXPECT_NEAR(EasyType::EaseOutQuart(1.1f), 0.9999f, 1e-6f);
    EXPECT_NEAR(EasyType::EaseOutCubic(1.1f), 1.001f, 1e-6f);
    EXPECT_NEAR(EasyType::EaseInQuad(1.2f), 1.44f, 1e-6f);
    EXPECT_NEAR(EasyType::EaseInOutQuad(-0.1f), 0.02f, 1e-6f);
}

TEST(EasyType, MatchedLerpTypeDispatchesOnTheStoredNumber) {
    for (std::size_t i = 0; i < Curves.size(); ++i) {
        const auto type = static_cast<LerpType>(static_cast<int32_t>(i));
        SCOPED_TRACE(Curves[i].name);
        EXPECT_EQ(LerpTypeNames[i], Curves[i].name);
        for (float t : {-0.3f, 0.0f, 0.2f, 0.5f, 0.8f, 1.0f, 1.4f}) {
            // Exact equality holds because the same function should run both ways; the inputs
            // beyond 0 and 1 also show that the dispatch does not clamp.
            EXPECT_EQ(EasyType::MatchedLerpType(type, t), Curves[i].fn(t)) << "t = " << t;
        }
    }
}

TEST(EasyType, MatchedLerpTypeGivesTBackForUnknownNumbers) {
    // The table ends at 12, so 13 is the first number past it, and -1 lies just below the start.
    // Returning t unclamped makes an unknown number act like Liner.
    for (int32_t number : {13, -1, 1000}) {
        for (float t : {-0.5f, 0.3f, 0.7f, 2.0f}) {
            EXPECT_EQ(EasyType::MatchedLerpType(static_cast<LerpType>(number), t), t)
                << "curve " << number << ", t = " << t;
        }
    }
}

}  // namespace
}  // namespace VarnelGames
