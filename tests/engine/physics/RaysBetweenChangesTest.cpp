/*
 * Checks that a 2D raycast notices what happened to transforms, colliders, bodies and the object
 * tree since the previous ray, with no frame run in between. A table pairs a function that builds
 * a scene and returns a collider with one that alters it, and a shared loop casts before and after
 * the change. The scenes keep a solid box further up the ray, so a stale world shows as a wrong
 * name or distance and not just as a miss. A second test runs a frame between the change and the
 * ray.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include "PhysicsScene.h"

using namespace engine;

// Game code casts several rays in one frame and may change the world between them: every ray
// sees the world as it is at that instant, whatever the ray before it saw.

namespace {

// Every row builds its scene, runs a frame and casts once straight up from the origin (so that
// the world has been brought up to date), then `change`s it without a frame and casts again:
// `name` is what the second ray meets ("" for nothing), at `distance`.
struct ChangeRow {
    // Printed when a check fails, to tell which row it came from.
    const char* rule;
    // Hands back the collider that `change` is later given, so it must still exist after the first
    // ray.
    std::function<Collider2D&(PhysicsScene&)> build;
    std::function<void(PhysicsScene&, Collider2D&)> change;
    std::string name;
    float distance = 0.0f;
};

// A solid box far up the ray: what the second ray meets once the near one is out of its way.
void Far(PhysicsScene& s) { s.Shape<BoxCollider2D>("far", {0, 8}); }

// The near box spans x from 3.5 to 4.5, clear of the ray at x = 0, so the first ray meets "far" at
// 8 - 0.5 = 7.5.
BoxCollider2D& Aside(PhysicsScene& s) {
    Far(s);
    return s.Shape<BoxCollider2D>("near", {4, 3});
}

// The near box lies across the ray with its underside at 3 - 0.5 = 2.5 and hides "far" until a
// change takes it away.
BoxCollider2D& InThePath(PhysicsScene& s) {
    Far(s);
    return s.Shape<BoxCollider2D>("near", {0, 3});
}

RigidBody2D& Kinematic(Collider2D& c) {
    auto& body = c.Owner().AddComponent<RigidBody2D>();
    body.SetBodyType(BodyType::Kinematic);
    return body;
}

// Moves the object through its transform and tells the body nothing, so the next ray has to find
// the move by itself.
void Place(Collider2D& c, Vector2 at) { c.GetTransform().SetPosition(Vector3(at)); }

// Ten units are enough to reach the underside of "far" at 7.5. The result is empty when the ray
// meets nothing.
std::optional<RaycastHit2D> Up(PhysicsScene& s) { return s.physics.Raycast({0, 0}, {0, 1}, 10.0f); }

}  // namespace

TEST(RaysBetweenChanges, EachRaySeesTheWorldAsItIsWhenCast) {
    const ChangeRow rows[] = {
        {"moved into the path", Aside,
         [](PhysicsScene&, Collider2D& c) {
             Place(c, {0, 3});
         },
         "near", 2.5f},
        {"moved out of the path", InThePath,
         [](PhysicsScene&, Collider2D& c) {
             Place(c, {4, 3});
         },
         "far", 7.5f},
        {"moved by its local position", Aside,
         [](PhysicsScene&, Collider2D& c) {
             // Without a parent the local position is the world one: the box lands at (0, 2), with
             // its underside at 1.5.
             c.GetTransform().SetLocalPosition({0, 2, 0});
         },
         "near", 1.5f},
        {"turned across the path",
         [](PhysicsScene& s) -> Collider2D& {
             Far(s);
             auto& bar = s.Shape<BoxCollider2D>("bar", {1, 3});
             bar.size = {0.2f, 3.0f};  // upright beside the path; lying down, it reaches across
             return bar;
         },
         [](PhysicsScene&, Collider2D& c) {
             // A quarter turn lays the bar along x from -0.5 to 2.5 with a thickness of 0.2, so
             // its underside is at 3 - 0.1 = 2.9.
             c.GetTransform().SetEulerAngles({0, 0, 90});
         },
         "bar", 2.9f},
        {"carried by its parent",
         [](PhysicsScene& s) -> Collider2D& {
             Far(s);
             SceneObject& parent = s.Object("parent", {4, 0});
             auto& child = s.Shape<BoxCollider2D>("child", {4, 3});
             // The child keeps its world place here, which makes its local position (0, 3). Moving
             // the parent to the origin then brings it to (0, 3) in the world.
             child.GetTransform().SetParent(&parent.GetTransform());
             return child;
         },
         [](PhysicsScene&, Collider2D& c) {
             c.GetTransform().Parent()->SetPosition({0, 0, 0});
         },
         "child", 2.5f},
        {"re-parented under a parent that stands elsewhere",
         [](PhysicsScene& s) -> Collider2D& {
             auto& c = Aside(s);
             s.Object("holder", {-4, 0});
             return c;
         },
         [](PhysicsScene& s, Collider2D& c) {
             // The holder is the last object the build made, hence back().
             SceneObject& holder = *s.engine.ActiveScene().Objects().back();
             c.GetTransform().SetParent(&holder.GetTransform(), false);  // (4, 3) from (-4, 0)
         },
         "near", 2.5f},
        {"scaled up to reach the path",
         [](PhysicsScene& s) -> Collider2D& {
             Far(s);
             return s.Shape<BoxCollider2D>("near", {1.25f, 3});
         },
         [](PhysicsScene&, Collider2D& c) {
             // The width grows from 1 to 4 about x = 1.25, so the left edge goes from 0.75 to
             // -0.75, past the ray. The height is unchanged and the distance stays 2.5.
             c.GetTransform().SetLocalScale({4, 1, 1});
         },
         "near", 2.5f},
        {"a parent scaled up",
         [](PhysicsScene& s) -> Collider2D& {
             Far(s);
             SceneObject& parent = s.Object("parent", {1.25f, 3});
             // Standing exactly where the parent stands gives a local offset of zero, so the
             // parent's scale widens the child without shifting it.
             auto& child = s.Shape<BoxCollider2D>("child", {1.25f, 3});
             child.GetTransform().SetParent(&parent.GetTransform());
             return child;
         },
         [](PhysicsScene&, Collider2D& c) {
             c.GetTransform().Parent()->SetLocalScale({4, 1, 1});
         },
         "child", 2.5f},
        {"widened by its size", Aside,
         [](PhysicsScene&, Collider2D& c) {
             // The cast holds because Aside made a box. Nine wide about x = 4, it runs from -0.5
             // to 8.5.
             static_cast<BoxCollider2D&>(c).size = {9, 1};
         },
         "near", 2.5f},
        {"made a trigger", InThePath, [](PhysicsScene&, Collider2D& c) { c.isTrigger = true; }, "far", 7.5f},
        {"disabled", InThePath, [](PhysicsScene&, Collider2D& c) { c.SetEnabled(false); }, "far", 7.5f},
        {"its object deactivated", InThePath,
         [](PhysicsScene&, Collider2D& c) { c.Owner().SetActive(false); }, "far", 7.5f},
        {"its parent deactivated",
         [](PhysicsScene& s) -> Collider2D& {
             auto& c = InThePath(s);
             c.GetTransform().SetParent(&s.Object("parent", {0, 0}).GetTransform());
             return c;
         },
         [](PhysicsScene&, Collider2D& c) { c.GetTransform().Parent()->Owner().SetActive(false); }, "far",
         7.5f},
        {"moved under an inactive parent",
         [](PhysicsScene& s) -> Collider2D& {
             auto& c = InThePath(s);
             // Has to be the last object made, as the change finds it through back().
             s.Object("parent", {0, 0}).SetActive(false);
             return c;
         },
         [](PhysicsScene& s, Collider2D& c) {
             c.GetTransform().SetParent(&s.engine.ActiveScene().Objects().back()->GetTransform());
         },
         "far", 7.5f},
        {"destroyed", InThePath, [](PhysicsScene& s, Collider2D& c) { s.engine.DestroyNow(c.Owner()); },
         "far", 7.5f},
        {"a kinematic body moved into the path",
         [](PhysicsScene& s) -> Collider2D& {
             auto& c = Aside(s);
             Kinematic(c);
             return c;
         },
         [](PhysicsScene&, Collider2D& c) {
             Place(c, {0, 3});
         },
         "near", 2.5f},
        {"a kinematic body moved while switched off, then switched on",
         [](PhysicsScene& s) -> Collider2D& {
             auto& c = Aside(s);
             Kinematic(c).SetEnabled(false);
             return c;
         },
         [](PhysicsScene& s, Collider2D& c) {
             Place(c, {0, 3});
             EXPECT_EQ(Up(s)->collider->Owner().Name(), "far");  // the world brought up to date while off
             c.GetComponent<RigidBody2D>()->SetEnabled(true);
         },
         "near", 2.5f},
        {"a body given to it", Aside,
         [](PhysicsScene&, Collider2D& c) {
             // The collider had no body at the first ray, so the next one must take up both the
             // new body and the move.
             Kinematic(c);
             Place(c, {0, 3});
         },
         "near", 2.5f},
    };
    for (const ChangeRow& row : rows) {
        PhysicsScene s;
        Collider2D& collider = row.build(s);
        s.Frames();
        std::optional<RaycastHit2D> before = Up(s);
        ASSERT_TRUE(before) << row.rule;
        // The "destroyed" row leaves `collider` dangling after this call, so the checks below go
        // through the hit instead.
        row.change(s, collider);
        std::optional<RaycastHit2D> hit = Up(s);
        if (row.name.empty()) {
            EXPECT_FALSE(hit) << row.rule;
            continue;
        }
        ASSERT_TRUE(hit) << row.rule;
        EXPECT_EQ(hit->collider->Owner().Name(), row.name) << row.rule;
        EXPECT_NEAR(hit->distance, row.distance, 1e-4) << row.rule;
    }
}

TEST(RaysBetweenChanges, TheStepAfterTheRaysMovesWhatChangedSinceThem) {
    PhysicsScene s;
    Far(s);
    auto& near = s.Shape<BoxCollider2D>("near", {4, 3});
    Kinematic(near);
    s.Frames();
    // Brings the world up to date with the box still aside, so that the move below comes after a
    // ray.
    ASSERT_EQ(Up(s)->collider->Owner().Name(), "far");
    Place(near, {0, 3});
    s.Frames();  // the step puts the body where its transform now is; so does the next ray
    std::optional<RaycastHit2D> hit = Up(s);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner().Name(), "near");
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4);
}
