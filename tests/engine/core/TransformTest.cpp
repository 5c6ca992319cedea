#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

TEST(Transform, AnglesAreStoredAsGivenButReadNormalised) {
    Engine e;
    Transform& t = e.CreateObject("t").GetTransform();
    struct Row {
        float set, read;
    };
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

    knife.SetParent(&target, true);
    EXPECT_NEAR(knife.Position().x, 0.0f, 1e-5);
    EXPECT_NEAR(knife.Position().y, 1.0f, 1e-5);
    EXPECT_NEAR(knife.EulerAngles().z, 0.0f, 1e-3);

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
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
}
