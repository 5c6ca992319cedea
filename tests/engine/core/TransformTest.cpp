/*
 * Pins down how a transform stores angles, keeps or changes its world placement under a new
 * parent, and counts changes. Placement is compared within a tolerance, while the cheaper angle
 * readers and the normaliser are compared bit for bit with a plainer way to the same value. The
 * change count is static, shared by the transforms of a test, so the tests look at whether it
 * moved and not at its value.
 */
#include "engine/core/Transform.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace engine;

TEST(Transform, AnglesAreStoredAsGivenButReadNormalised) {
    Engine e;
    Transform& t = e.CreateObject("t").GetTransform();
    struct Row {
        float set, read;
    };
    // A reading lies from 0 up to but not including 360: 370 loses a turn and reads 10, and -30
    // gains one and reads 330.
    for (Row row :
         {Row{370, 10}, Row{-30, 330}, Row{720, 0}, Row{359.5f, 359.5f}, Row{-0.0001f, 359.9999f}}) {
        t.SetLocalEulerAngles({0, 0, row.set});
        EXPECT_NEAR(t.LocalEulerAngles().z, row.read, 1e-3) << row.set;
        EXPECT_NEAR(t.EulerAngles().z, row.read, 1e-3) << row.set;
        EXPECT_LT(t.EulerAngles().z, 360.0f);
    }
}

TEST(Transform, ReparentingKeepsTheWorldPlacementThenFollowsTheParent) {
    Engine e;
    Transform& target = e.CreateObject("target").GetTransform();
    target.SetPosition({0, 3, 0});
    target.SetLocalEulerAngles({0, 0, 120});
    Transform& knife = e.CreateObject("knife").GetTransform();
    knife.SetPosition({0, 1, 0});

    // The knife is 2 below the target, and this offset is now kept in the target's frame, already
    // turned by 120 degrees.
    knife.SetParent(&target, true);
    EXPECT_NEAR(knife.Position().x, 0.0f, 1e-5);
    EXPECT_NEAR(knife.Position().y, 1.0f, 1e-5);
    EXPECT_NEAR(knife.EulerAngles().z, 0.0f, 1e-3);

    // From 120 to 300 is 180 degrees, which swings the knife from 2 below the target to 2 above
    // it: y goes from 1 to 3 + 2 = 5.
    target.SetLocalEulerAngles({0, 0, 300});  // a half turn more
    EXPECT_NEAR(knife.Position().x, 0.0f, 1e-4);
    EXPECT_NEAR(knife.Position().y, 5.0f, 1e-4);
    EXPECT_NEAR(knife.EulerAngles().z, 180.0f, 1e-3);

    knife.SetParent(nullptr, true);  // detaching keeps its place in the world
    EXPECT_NEAR(knife.Position().y, 5.0f, 1e-4);
    EXPECT_NEAR(knife.EulerAngles().z, 180.0f, 1e-3);
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
    Engine e;
    SceneObject& parent = e.CreateObject("p");
    parent.SetActive(false);
    SceneObject& child = e.CreateObject("c");
    child.GetTransform().SetParent(&parent.GetTransform());
    // The child's own flag is untouched. It is inactive just because its parent is, and the two
    // questions must not be mixed up.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST(Transform, CountsEveryChangeButNotASetOfTheValueAlreadyThere) {
    Engine e;
    Transform& parent = e.CreateObject("parent").GetTransform();
    Transform& t = e.CreateObject("t").GetTransform();
    t.SetLocalPosition({1, 2, 0});
    t.SetLocalEulerAngles({0, 0, 30});
    t.SetLocalScale({2, 2, 1});
    struct Row {
        const char* rule;
        std::function<void()> act;
        bool changes;
    };
    // The rows run in this order on the same transform, and each starts from what the earlier ones
    // left. The first rows repeat the values set above. Moving a row or adding one in between can
    // change what a later row tests.
    const Row rows[] = {
        {"same local position",
         [&] {
             t.SetLocalPosition({1, 2, 0});
         },
         false},
        {"same local angles",
         [&] {
             t.SetLocalEulerAngles({0, 0, 30});
         },
         false},
        {"same local scale",
         [&] {
             t.SetLocalScale({2, 2, 1});
         },
         false},
        {"same world position",
         [&] {
             t.SetPosition({1, 2, 0});
         },
         false},
        {"same parent", [&] { t.SetParent(nullptr); }, false},
        {"local position",
         [&] {
             t.SetLocalPosition({1, 3, 0});
         },
         true},
        {"depth only",
         [&] {
             t.SetLocalPosition({1, 3, 1});
         },
         true},
        {"negative zero",
         [&] {
             t.SetLocalPosition({-0.0f, 3, 1});
         },
         true},
        {"local angles",
         [&] {
             // Thirty degrees was stored and 390 reads as 30 too, so this row fails if the
             // comparison is made on normalised angles.
             t.SetLocalEulerAngles({0, 0, 390});
         },
         true},  // reads the same, is not
        {"world angles",
         [&] {
             t.SetEulerAngles({0, 0, 45});
         },
         true},
        {"local scale",
         [&] {
             t.SetLocalScale({2, 3, 1});
         },
         true},
        {"world position",
         [&] {
             t.SetPosition({5, 5, 0});
         },
         true},
        {"a parent", [&] { t.SetParent(&parent, false); }, true},
        {"the parent's placement",
         [&] {
             // Nothing is set on `t` itself here: a move of its parent has to count as well.
             parent.SetLocalPosition({0, 1, 0});
         },
         true},
        {"no parent", [&] { t.SetParent(nullptr, false); }, true},
    };
    for (const Row& row : rows) {
        // Read just before the action, so the setup and the earlier rows have no part in the
        // result.
        uint64_t before = Transform::Changes();
        row.act();
        EXPECT_EQ(Transform::Changes() != before, row.changes) << row.rule;
    }
}

TEST(Transform, TheWorldAngleIsTheWorldAnglesZToTheBit) {
    Engine e;
    Transform& a = e.CreateObject("a").GetTransform();
    Transform& b = e.CreateObject("b").GetTransform();
    Transform& c = e.CreateObject("c").GetTransform();
    b.SetParent(&a);
    c.SetParent(&b);
    // Mixes small, negative, very large and nearly full turns with negative zero, where two
    // formulas that agree on paper are likeliest to round apart.
    for (float turn : {0.1f, -725.3f, 359.99997f, 1e7f, -0.0f, 400.5f}) {
        a.SetLocalEulerAngles({10 + turn, 20 - turn, turn});
        b.SetLocalEulerAngles({0, 0, turn * 0.37f});
        c.SetLocalEulerAngles({0, 0, -turn});
        for (const Transform* t : {&a, &b, &c}) {
            // Comparing the bits is stricter than comparing the floats, since 0.0f == -0.0f would
            // pass.
            EXPECT_EQ(std::bit_cast<uint32_t>(t->WorldAngle()), std::bit_cast<uint32_t>(t->EulerAngles().z))
                << turn;
            EXPECT_EQ(std::bit_cast<uint32_t>(t->EulerAnglesXY().x),
                      std::bit_cast<uint32_t>(t->EulerAngles().x))
                << turn;
            EXPECT_EQ(std::bit_cast<uint32_t>(t->EulerAnglesXY().y),
                      std::bit_cast<uint32_t>(t->EulerAngles().y))
                << turn;
        }
    }
}

TEST(Transform, NormalisingAnAngleIsTheRemainderOfAFullTurnToTheBit) {
    // The plain definition the real function is held to. fmod keeps the sign of its input: -390
    // gives -30, and adding a turn gives 330. For -360 it gives -0, which passes both checks
    // unchanged, so NormalizeAngle must return negative zero there too.
    auto byRemainder = [](float degrees) {
        float a = std::fmod(degrees, 360.0f);
        if (a < 0.0f) a += 360.0f;
        // Needed for tiny negative inputs: -1e-45f + 360 rounds to exactly 360, which this line
        // brings back to 0.
        if (a >= 360.0f) a -= 360.0f;
        return a;
    };
    std::vector<float> table{0.0f,    -0.0f,       1e-45f,      -1e-45f,    359.99997f, 360.0f, 360.00003f,
                             -360.0f, -359.99997f, -360.00003f, 719.99994f, 720.0f,     720.5f, -719.99994f,
                             -720.0f, -720.5f,     540.25f,     -540.25f,   -0.0001f,   1e9f,   -1e9f};
    // Every band a turn wide on both sides, at steps that land off the round numbers.
    for (float d = -1500.0f; d < 1500.0f; d += 0.37f) table.push_back(d);
    // Adds the closest floats on either side of each edge. Doubling the edge gives a target
    // further from zero for both signs, so the second call steps outwards at -360 just as at 360.
    for (float edge : {360.0f, 720.0f, -360.0f, -720.0f}) {
        table.push_back(std::nextafter(edge, 0.0f));
        table.push_back(std::nextafter(edge, edge * 2.0f));
    }
    for (float degrees : table) {
        EXPECT_EQ(std::bit_cast<uint32_t>(Transform::NormalizeAngle(degrees)),
                  std::bit_cast<uint32_t>(byRemainder(degrees)))
            << degrees;
    }
}
