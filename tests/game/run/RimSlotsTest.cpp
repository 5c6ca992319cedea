/*
 * Checks the ring of slots on a target's rim: taking them, sharing them out among coins, knives
 * and obstacles, and placing an object on one. Take fixes the slots from a centre, a radius and an
 * angle; Fit cuts wanted counts down to the slots still free and leaves the rim as it was; Place
 * uses one slot up, so the list from Free shrinks. The placing rows each take a fresh rim for that
 * reason.
 */
#include "game/run/RimSlots.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include <gtest/gtest.h>

using engine::Vector2;
using VarnelGames::RimSlots;

namespace {

constexpr Vector2 kCentre{1.0f, 2.0f};
constexpr float kRadius = 1.5f;

RimSlots Taken(float angle = 0.0f) {
    RimSlots rim;
    rim.Take(kCentre, kRadius, angle);
    return rim;
}

}  // namespace

TEST(RimSlots, SixteenSlotsASixteenthOfATurnApartOnTheRim) {
    const RimSlots rim = Taken();
    ASSERT_EQ(rim.Free().size(), 16u);
    // Up, down, left, right first, exactly.
    EXPECT_EQ(rim.Free()[0], (Vector2{1.0f, 3.5f}));
    EXPECT_EQ(rim.Free()[1], (Vector2{1.0f, 0.5f}));
    EXPECT_EQ(rim.Free()[2], (Vector2{-0.5f, 2.0f}));
    EXPECT_EQ(rim.Free()[3], (Vector2{2.5f, 2.0f}));
    std::set<long> sixteenths;
    for (Vector2 slot : rim.Free()) {
        const Vector2 d = slot - kCentre;
        EXPECT_NEAR(d.Magnitude(), kRadius, 1e-5);
        // Measures the direction in sixteenths of a turn, so a slot in place gives a whole number:
        // straight down is -90 degrees, or -4, which the wrap below makes 12.
        double a = std::atan2(static_cast<double>(d.y), static_cast<double>(d.x)) * 8.0 / M_PI;
        EXPECT_NEAR(a, std::round(a), 1e-4);
        sixteenths.insert((std::lround(a) + 16) % 16);
    }
    EXPECT_EQ(sixteenths.size(), 16u);
}

TEST(RimSlots, TheCountsFitTheFreeSlotsInPlacingOrder) {
    using C = RimSlots::Counts;
    struct Row {
        C wanted;
        bool coin, knife, obstacle;
        C fitted;
    };
    // Coins are served first, then knives, then obstacles: 10 of each leaves 6 slots for knives
    // and none for obstacles. A kind whose flag is false counts as zero and leaves its slots to
    // the others.
    const Row rows[] = {
        {{3, 4, 5}, true, true, true, {3, 4, 5}},           {{20, 5, 5}, true, true, true, {16, 0, 0}},
        {{10, 10, 10}, true, true, true, {10, 6, 0}},       {{-2, 3, 1}, true, true, true, {0, 3, 1}},
        {{5, 5, 5}, false, true, true, {0, 5, 5}},          {{5, 14, 5}, true, false, true, {5, 0, 5}},
        {{2147483647, 1, 1}, true, true, true, {16, 0, 0}},
    };
    const RimSlots rim = Taken();
    for (const Row& row : rows) {
        const C got = rim.Fit(row.wanted, row.coin, row.knife, row.obstacle);
        EXPECT_EQ(got, row.fitted) << row.wanted.coins << " " << row.wanted.staticKnives << " "
                                   << row.wanted.obstacles;
    }
    // A rim that was never taken has no slots, so nothing fits.
    RimSlots none;
    EXPECT_EQ(none.Fit({3, 4, 5}, true, true, true), (C{0, 0, 0}));
}

TEST(RimSlots, AnObjectFacesOutwardFromWhereTheTargetIsNowAndItsSlotIsTaken) {
    struct Row {
        size_t slot;
        Vector2 centreNow;
        float angleNow;  // the slots were taken at 0 degrees
        Vector2 position;
        float turn;
        double traced;
    };
    const Row rows[] = {
        {0, kCentre, 0.0f, {1.0f, 3.5f}, 0.0f, 90.0},     // up
        {3, kCentre, 0.0f, {2.5f, 2.0f}, 270.0f, 0.0},    // right
        {2, kCentre, 0.0f, {-0.5f, 2.0f}, 90.0f, 180.0},  // left
        {1, kCentre, 0.0f, {1.0f, 0.5f}, 180.0f, 270.0},  // down
        {8, kCentre, 0.0f, {1.0f - 1.5f * 0.9238795f, 2.0f + 1.5f * 0.3826834f}, 67.5f, 157.5},
        {3, kCentre, 90.0f, {1.0f, 3.5f}, 0.0f, 90.0},       // right, carried a quarter turn along
        {0, {3.0f, -1.0f}, 0.0f, {3.0f, 0.5f}, 0.0f, 90.0},  // up, on a target moved since
    };
    for (const Row& row : rows) {
        RimSlots rim = Taken();
        // Copied before Place, which removes this slot from the list.
        const Vector2 slot = rim.Free()[row.slot];
        const RimSlots::Placement placed = rim.Place(row.slot, row.centreNow, row.angleNow);
        EXPECT_NEAR(placed.position.x, row.position.x, 1e-5) << row.slot;
        EXPECT_NEAR(placed.position.y, row.position.y, 1e-5) << row.slot;
        // Compared around the circle, so that 359.9999 and 0 are 0.0001 apart and not almost a
        // full turn.
        const float off = std::fmod(std::fabs(placed.turn - row.turn), 360.0f);
        EXPECT_LT(std::min(off, 360.0f - off), 1e-3f) << row.slot;
        EXPECT_EQ(placed.traceAngle, row.traced) << row.slot;
        EXPECT_EQ(rim.Free().size(), 15u);
        EXPECT_EQ(std::count(rim.Free().begin(), rim.Free().end(), slot), 0) << row.slot;
    }
}
