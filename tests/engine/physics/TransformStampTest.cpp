#include "engine/physics/TransformStamp.h"

#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
}  // namespace

// A stamp taken beside the last one reads what a fresh one reads, to the bit, whether the turn
// stayed or moved by a little, a turn, many turns or to the other side of zero.
TEST(TransformStamp, BesideTheLastItReadsAsAFreshOne) {
    Engine e;
    Transform& parent = e.CreateObject("parent").GetTransform();
    Transform& t = e.CreateObject("piece").GetTransform();
    t.SetParent(&parent);
    parent.SetLocalEulerAngles({0, 0, 30.0f});
    TransformStamp last = TransformStamp::Of(t);
    for (float turn :
         {0.0f, 0.0f, 1.5f, 1.5f, 359.0f, 725.25f, 725.25f, -0.0f, 0.0f, -400.0f, 1e6f, 1e6f, 12.0f}) {
        t.SetLocalEulerAngles({0, 0, turn});
        t.SetLocalPosition({turn * 0.01f, 2.0f, 0.0f});
        const TransformStamp fresh = TransformStamp::Of(t);
        const TransformStamp beside = TransformStamp::Of(t, last);
        EXPECT_EQ(Bits(beside.angle), Bits(fresh.angle)) << turn;
        EXPECT_EQ(Bits(beside.angle), Bits(t.WorldAngle())) << turn;
        EXPECT_EQ(Bits(beside.position.x), Bits(fresh.position.x)) << turn;
        EXPECT_EQ(Bits(beside.position.y), Bits(fresh.position.y)) << turn;
        EXPECT_TRUE(last.Matches(beside) == last.Matches(fresh)) << turn;
        last = beside;
    }
    // The parent turning turns the piece with it although its own angle stays.
    parent.SetLocalEulerAngles({0, 0, 31.0f});
    EXPECT_EQ(Bits(TransformStamp::Of(t, last).angle), Bits(t.WorldAngle()));
    EXPECT_FALSE(last.Matches(TransformStamp::Of(t, last)));
}
