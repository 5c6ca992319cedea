/*
 * Checks how rigid bodies move, turn, land and follow their transforms, by comparing a stepped
 * world with figures worked out by hand. A test typically builds a scene, pushes a body or changes
 * its settings, runs frames and reads the result back from the transform, the body or a raycast.
 * Frames last 1/60 s, so 30 of them are half a second, and the tolerances leave room for the gap
 * between stepped motion and the exact formula. Control passes both ways: game code may move a
 * transform that the body must take up, and a simulated body writes its transform.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include "PhysicsScene.h"

using namespace engine;

namespace {

// The bodies report and accept angular velocity in degrees per second, while the expected spins
// are worked out in radians.
constexpr float kRadToDeg = 57.29578f;

// Adds no collider: a test that needs a solid body attaches a shape itself, and some leave it out
// on purpose.
RigidBody2D& Body(PhysicsScene& s, const char* name, Vector2 at, BodyType type = BodyType::Dynamic) {
    auto& body = s.Object(name, at).AddComponent<RigidBody2D>();
    body.SetBodyType(type);
    return body;
}

}  // namespace

TEST(RigidBody, ImpulseAtTheCentreRisesThenFallsUnderGravity) {
    PhysicsScene s;
    RigidBody2D& body = Body(s, "ball", {0, 0});
    body.Owner().AddComponent<CircleCollider2D>();
    body.AddForce({0, 10}, ForceMode2D::Impulse);
    EXPECT_NEAR(body.Velocity().y, 10.0f, 1e-5) << "an impulse changes the velocity at once";
    float peak = 0.0f;
    // 150 frames are 2.5 s: 10 * 2.5 - 0.5 * 9.81 * 6.25 is about -5.7 for the height, and 10 -
    // 9.81 * 2.5 about -14.5 for the speed, both well past the limits checked below.
    for (int i = 0; i < 150; ++i) {
        s.Frames();
        peak = std::max(peak, s.Position(body.Owner()).y);
    }
    // The height of a throw is v * v / (2 * g): 100 / 19.62, about 5.1.
    EXPECT_NEAR(peak, 10.0f * 10.0f / (2.0f * 9.81f), 0.1f);
    EXPECT_LT(s.Position(body.Owner()).y, -4.0f);  // 2.5 s after the throw
    EXPECT_LT(body.Velocity().y, -10.0f);
    EXPECT_NEAR(s.Position(body.Owner()).x, 0.0f, 1e-5);
    EXPECT_NEAR(body.GetTransform().EulerAngles().z, 0.0f, 1e-3);
}

// The spin is the angular impulse divided by the inertia. A unit box has m * (1 + 1) / 12, so a
// torque of 1 gives 6 rad/s at mass 1 and 3 at mass 2; the disc has m * 0.25 / 2 = 0.125, which
// gives 8. Static and kinematic bodies ignore pushes, yet a kinematic one keeps a velocity it is
// given outright.
TEST(RigidBody, ImpulsesAndTorquesTurnAsTheBodysMassAndShapeSay) {
    struct Row {
        const char* what;
        float mass;
        bool box;  // a unit box, or no shape at all (a disc of radius 0.5 for its spread)
        BodyType type;
        std::function<void(RigidBody2D&)> push;
        float spin;  // radians per second, counter-clockwise, just after
        Vector2 velocity;
    };
    const Row rows[] = {
        {"torque on a unit box",
         1,
         true,
         BodyType::Dynamic,
         [](RigidBody2D& b) { b.AddTorque(1.0f); },
         6.0f,
         {}},
        {"torque on a box of mass 2",
         2,
         true,
         BodyType::Dynamic,
         [](RigidBody2D& b) { b.AddTorque(1.0f); },
         3.0f,
         {}},
        {"torque on a body without shapes",
         1,
         false,
         BodyType::Dynamic,
         [](RigidBody2D& b) { b.AddTorque(1.0f); },
         8.0f,
         {}},
        {"impulse off the centre",
         1,
         true,
         BodyType::Dynamic,
         [](RigidBody2D& b) {
             // The point is in world space. An arm of 0.5 times an impulse of 1 is 0.5, and
             // divided by the inertia of 1/6 it gives 3 rad/s; the body also gains the full linear
             // velocity.
             b.AddForceAtPosition({0, 1}, b.GetTransform().Position().XY() + Vector2{0.5f, 0});
         },
         3.0f,
         {0, 1}},
        {"impulse at the centre",
         2,
         true,
         BodyType::Dynamic,
         [](RigidBody2D& b) {
             b.AddForceAtPosition({0, 1}, b.GetTransform().Position().XY());
         },
         0.0f,
         {0, 0.5f}},
        {"torque on a static body",
         1,
         true,
         BodyType::Static,
         [](RigidBody2D& b) { b.AddTorque(1.0f); },
         0.0f,
         {}},
        {"impulse on a kinematic body",
         1,
         true,
         BodyType::Kinematic,
         [](RigidBody2D& b) {
             b.AddForce({0, 1});
         },
         0.0f,
         {}},
        {"velocity given to a kinematic body",
         1,
         true,
         BodyType::Kinematic,
         [](RigidBody2D& b) {
             b.SetVelocity({0, 1});
             b.SetAngularVelocity(90.0f);
         },
         90.0f / kRadToDeg,
         {0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PhysicsScene s;
        // Placed away from the origin so that confusing a world point with a local one would
        // change the spin.
        RigidBody2D& body = Body(s, "body", {2, 3}, row.type);
        // Without gravity the velocity stays as the push left it, so the position after the frames
        // is simply start plus velocity times time.
        body.gravityScale = 0.0f;
        if (row.box) body.Owner().AddComponent<BoxCollider2D>();
        body.mass = row.mass;  // set after the body went live: read at the push
        row.push(body);
        EXPECT_NEAR(body.AngularVelocity(), row.spin * kRadToDeg, 1e-3);
        EXPECT_NEAR(body.Velocity().x, row.velocity.x, 1e-5);
        EXPECT_NEAR(body.Velocity().y, row.velocity.y, 1e-5);
        s.Frames(30);
        // Half a second at 8 rad/s is 4 rad, about 229 degrees and past half a turn, so the
        // expected angle is normalized before it is compared with the transform's.
        float turned = Transform::NormalizeAngle(row.spin * 0.5f * kRadToDeg);
        EXPECT_NEAR(body.GetTransform().EulerAngles().z, turned, 0.05f)
            << "the transform turns with the body";
        EXPECT_NEAR(s.Position(body.Owner()).y, 3.0f + row.velocity.y * 0.5f, 1e-3);
    }
}

TEST(RigidBody, ChangingTheBodyTypeStartsAndStopsTheFall) {
    PhysicsScene s;
    RigidBody2D& body = Body(s, "knife", {0, 0}, BodyType::Static);
    body.Owner().AddComponent<BoxCollider2D>();
    s.Frames(10);
    EXPECT_EQ(s.Position(body.Owner()), (Vector2{0, 0}));

    body.GetTransform().SetPosition({3, 4, 0});  // moved by the game, then let go
    // The body has to start from the place just set on the transform. Starting from where it stood
    // while static would put x at 0 instead of 3.
    body.SetBodyType(BodyType::Dynamic);
    EXPECT_EQ(body.GetBodyType(), BodyType::Dynamic);
    s.Frames(30);
    Vector2 fallen = s.Position(body.Owner());
    EXPECT_NEAR(fallen.x, 3.0f, 1e-5);
    // The formula gives a fall of 1.23 in half a second. Stepping with the velocity updated before
    // the position gives 1.27, which the tolerance admits.
    EXPECT_NEAR(fallen.y, 4.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(body.Velocity().y, -4.0f);
    // Cast from below, so it meets the underside of the unit box, half a unit under its centre.
    std::optional<RaycastHit2D> hit = s.physics.Raycast({3, -10}, {0, 1}, 20.0f);
    ASSERT_TRUE(hit) << "its collider falls with it";
    EXPECT_NEAR(hit->point.y, fallen.y - 0.5f, 1e-4);

    body.SetBodyType(BodyType::Static);
    // Turning static drops the speed at once, before a frame has run; the frames after it check
    // that the body then stays put.
    EXPECT_EQ(body.Velocity(), (Vector2{0, 0}));
    s.Frames(10);
    EXPECT_EQ(s.Position(body.Owner()), fallen);
}

TEST(RigidBody, AFallingBodyLandsOnlyOnASolidFloorInTheWorld) {
    struct Row {
        const char* floor;
        std::function<void(BoxCollider2D&)> make;
        bool lands;
    };
    const Row rows[] = {
        {"solid", [](BoxCollider2D&) {}, true},
        {"solid under a kinematic body",
         [](BoxCollider2D& f) { f.Owner().AddComponent<RigidBody2D>().SetBodyType(BodyType::Kinematic); },
         true},
        {"trigger", [](BoxCollider2D& f) { f.isTrigger = true; }, false},
        {"disabled", [](BoxCollider2D& f) { f.SetEnabled(false); }, false},
        {"inactive", [](BoxCollider2D& f) { f.Owner().SetActive(false); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.floor);
        PhysicsScene s;
        auto& floor = s.Shape<BoxCollider2D>("floor", {0, -1});
        floor.size = {10, 1};
        // Applied before the first frame, so the crate never meets the floor in its plain solid
        // state unless the row leaves it so.
        row.make(floor);
        RigidBody2D& crate = Body(s, "crate", {0, 1});
        crate.Owner().AddComponent<BoxCollider2D>();
        // In 1.5 s a free fall covers about 11 units, so a crate that passes the floor ends near
        // -10, far under the limit of -5. One that lands has only one unit to drop.
        s.Frames(90);
        float y = s.Position(crate.Owner()).y;
        if (row.lands) {
            EXPECT_NEAR(y, 0.0f, 0.02f);  // resting on the floor's top at -0.5
        } else {
            EXPECT_LT(y, -5.0f);
        }
    }
}

// A floor carried by its transform while nothing solid falls (a falling body without a shape,
// as a dropped knife is) is where its transform says once something solid does fall.
TEST(RigidBody, AFloorMovedWhileNothingSolidFallsIsWhereItsTransformSays) {
    struct Row {
        const char* floor;
        std::function<void(BoxCollider2D&)> make;
        bool dropped;  // the crate waits as a static body, else as a dynamic one with its shape off
    };
    auto staticBody = [](BoxCollider2D& f) {
        f.Owner().AddComponent<RigidBody2D>().SetBodyType(BodyType::Static);
    };
    auto kinematic = [](BoxCollider2D& f) {
        f.Owner().AddComponent<RigidBody2D>().SetBodyType(BodyType::Kinematic);
    };
    const Row rows[] = {
        {"collider alone", [](BoxCollider2D&) {}, false},
        {"static body", staticBody, false},
        {"kinematic body", kinematic, false},
        {"collider alone", [](BoxCollider2D&) {}, true},
        {"kinematic body", kinematic, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.floor) +
                     (row.dropped ? ", static crate dropped" : ", crate's shape on"));
        PhysicsScene s;
        auto& floor = s.Shape<BoxCollider2D>("floor", {0, -1});
        floor.size = {4, 1};
        row.make(floor);
        Body(s, "shapeless", {-30, 0});  // falls all along: steps run, with nothing solid in them
        // Waits at x = 20, far from the floor's starting span of -2 to 2, so it can land only if
        // the world has followed the floor to its last place.
        RigidBody2D& crate = Body(s, "crate", {20, 1}, row.dropped ? BodyType::Static : BodyType::Dynamic);
        auto& box = crate.Owner().AddComponent<BoxCollider2D>();
        if (!row.dropped) {
            // With its shape off the crate is not solid, and without gravity it hangs at its start
            // height until the floor has arrived.
            box.SetEnabled(false);
            crate.gravityScale = 0.0f;
        }
        s.Frames(2);
        // The floor advances one unit a frame and ends at x = 20, spanning 18 to 22 under the
        // crate. A floor left behind in the world would let the crate fall past.
        for (int i = 1; i <= 20; ++i) {
            floor.GetTransform().SetPosition({static_cast<float>(i), -1.0f, 0.0f});
            s.Frames(1);
        }
        // Set before the crate is released, so that the hanging one falls as soon as its shape is
        // back.
        crate.gravityScale = 1.0f;
        if (row.dropped) {
            crate.SetBodyType(BodyType::Dynamic);
        } else {
            box.SetEnabled(true);
        }
        s.Frames(90);
        EXPECT_NEAR(s.Position(crate.Owner()).y, 0.0f, 0.02f);  // resting on the floor's top at -0.5
    }
}

// A kinematic body set by its transform, then given a speed, moves on from where it was set.
TEST(RigidBody, AKinematicBodyGivenASpeedMovesOnFromWhereItWasSet) {
    const Vector2 speeds[] = {{60, 0}, {0, -30}};
    for (Vector2 speed : speeds) {
        PhysicsScene s;
        RigidBody2D& carried = Body(s, "carried", {0, 0}, BodyType::Kinematic);
        carried.Owner().AddComponent<BoxCollider2D>();
        s.Frames(1);
        carried.GetTransform().SetPosition({5, 5, 0});
        s.Frames(3);  // nothing moves itself: no step
        // The body must take up the transform's (5, 5) before the speed is applied. Moving on from
        // the old place would end near the origin.
        carried.SetVelocity(speed);
        s.Frames(1);
        const Vector2 at = s.Position(carried.Owner());
        // One frame at 60 units per second is 1 unit, so the first row ends at (6, 5); the second
        // goes down by 30 / 60 to (5, 4.5).
        EXPECT_NEAR(at.x, 5.0f + speed.x / 60.0f, 1e-4f);
        EXPECT_NEAR(at.y, 5.0f + speed.y / 60.0f, 1e-4f);
    }
}

TEST(RigidBody, ChildBodiesWriteTheirWorldPlacement) {
    PhysicsScene s;
    RigidBody2D& piece = Body(s, "piece", {0, 0});  // made first: its body writes first unless sorted
    RigidBody2D& target = Body(s, "target", {10, 0});
    // The turn and the scale make local and world axes differ, so a body that wrote its world
    // position as a local one would end up elsewhere.
    target.GetTransform().SetEulerAngles({0, 0, 90});
    target.GetTransform().SetLocalScale({2, 2, 1});
    piece.GetTransform().SetParent(&target.GetTransform(), false);
    piece.GetTransform().SetLocalPosition({1, 0, 0});  // at (10, 2) in the world
    s.Frames(30);
    Vector2 p = s.Position(piece.Owner());
    EXPECT_NEAR(p.x, 10.0f, 1e-3) << "falls straight down in the world, not along its parent's axes";
    EXPECT_NEAR(p.y, 2.0f - 0.5f * 9.81f * 0.25f, 0.1f) << "and is not carried by its falling parent as well";
    // Both bodies fall equally far, so the gap of 2 remains. A piece moved by its own fall and
    // again by its parent's would close it.
    EXPECT_NEAR(p.y - s.Position(target.Owner()).y, 2.0f, 1e-3);
    EXPECT_NEAR(piece.GetTransform().EulerAngles().z, 90.0f, 1e-3);
    EXPECT_NEAR(piece.Velocity().x, 0.0f, 1e-4);
}

TEST(RigidBody, AReleasedPieceStartsWhereItsParentCarriedIt) {
    PhysicsScene s;
    SceneObject& target = s.Object("target", {0, 0});
    target.AddComponent<CircleCollider2D>();
    RigidBody2D& piece = Body(s, "piece", {0, 0});
    piece.GetTransform().SetParent(&target.GetTransform(), false);
    piece.GetTransform().SetLocalPosition({1, 0, 0});
    piece.Owner().SetActive(false);  // waits, unseen, until the target breaks
    s.Frames(2);
    // The parent moves while the piece is inactive, so the piece's body has to find its place from
    // the transform when it wakes, not from where it was made.
    target.GetTransform().SetPosition({0, 5, 0});
    target.GetTransform().SetEulerAngles({0, 0, 180});  // the piece is now at (-1, 5)
    s.Frames(2);

    piece.Owner().SetActive(true);
    // Keeps the world placement, so leaving the parent does not shift the piece from (-1, 5).
    piece.GetTransform().SetParent(nullptr, true);
    // The push runs along y = 5, straight through the piece's centre. A body still at its old
    // height of 0 would get an arm of 5 and start to spin.
    piece.AddForceAtPosition({-1, 0}, {0, 5});  // away from the target's centre: no turn
    EXPECT_NEAR(piece.AngularVelocity(), 0.0f, 1e-3);
    s.Frames();
    Vector2 p = s.Position(piece.Owner());
    EXPECT_NEAR(p.x, -1.0f - 1.0f / 60.0f, 1e-3);
    // One frame of gravity lowers the piece by about 0.003, within the tolerance.
    EXPECT_NEAR(p.y, 5.0f, 0.01f);
}

TEST(RigidBody, TemplateCopiesCarryTheSettingsAndGetBodiesOfTheirOwn) {
    PhysicsScene s;
    SceneObject& knife = s.engine.CreateTemplate("knife");
    knife.AddComponent<BoxCollider2D>().size = {0.5f, 2};
    auto& settings = knife.AddComponent<RigidBody2D>();
    settings.SetBodyType(BodyType::Kinematic);
    settings.mass = 3.0f;
    settings.gravityScale = 0.5f;

    SceneObject& a = s.engine.Instantiate(knife, {0, 0, 0}, {});
    SceneObject& b = s.engine.Instantiate(knife, {5, 0, 0}, {});
    for (SceneObject* o : {&a, &b}) {
        auto* body = o->GetComponent<RigidBody2D>();
        EXPECT_EQ(body->GetBodyType(), BodyType::Kinematic);
        EXPECT_EQ(body->mass, 3.0f);
        EXPECT_EQ(body->gravityScale, 0.5f);
        EXPECT_EQ(o->GetComponent<BoxCollider2D>()->size, (Vector2{0.5f, 2}));
    }
    RigidBody2D& falling = *a.GetComponent<RigidBody2D>();
    // Changes one copy alone; the checks on the other show that it neither falls nor changes
    // shape.
    falling.SetBodyType(BodyType::Dynamic);
    falling.AddForce({0, 3});
    // An impulse of 3 on the copied mass of 3 gives a speed of 1.
    EXPECT_NEAR(falling.Velocity().y, 1.0f, 1e-5);
    s.Frames(30);
    // Rises 1 * 0.5 and falls 0.5 * (0.5 * 9.81) * 0.25, about 0.61, as the copied gravity scale
    // halves the pull.
    EXPECT_NEAR(s.Position(a).y, 0.5f - 0.5f * 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_EQ(s.Position(b), (Vector2{5, 0}));
    std::optional<RaycastHit2D> hit = s.physics.Raycast({5, -5}, {0, 1}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Owner(), &b);
    // The copied box is 2 high, so its underside is at -1, four units above the ray's start at -5.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4);
}

// Uses a bare Engine instead of a PhysicsScene: the settings and the velocity are stored and read
// back, but nothing moves the object, and the calls that push must still be harmless.
TEST(RigidBody, WithoutPhysicsBodiesAndCollidersArePlainData) {
    Engine engine;
    SceneObject& o = engine.CreateObject("o");
    auto& body = o.AddComponent<RigidBody2D>();
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = {2, 3};
    body.SetBodyType(BodyType::Kinematic);
    body.SetVelocity({1, 2});
    body.AddForce({0, 10});
    body.AddTorque(1.0f);
    for (int i = 0; i < 10; ++i) engine.RunFrame(Engine::kFixedDeltaTime);
    EXPECT_EQ(o.GetTransform().Position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(body.GetBodyType(), BodyType::Kinematic);
    EXPECT_EQ(body.Velocity(), (Vector2{1, 2}));
    EXPECT_EQ(box.size, (Vector2{2, 3}));
    EXPECT_FALSE(box.IsSimulated());
}

TEST(RigidBody, TheSameInputsGiveTheSameWorld) {
    auto run = [] {
        PhysicsScene s;
        s.Shape<BoxCollider2D>("floor", {0, -2}).size = {20, 1};
        std::vector<RigidBody2D*> crates;
        for (int i = 0; i < 6; ++i) {
            // Each crate sits 0.3 further right and 1.2 higher than the one before, leaving gaps
            // of 0.2, so the stack topples and collides on its way down.
            RigidBody2D& c = Body(s, "crate", {0.3f * static_cast<float>(i), 1.2f * static_cast<float>(i)});
            c.Owner().AddComponent<BoxCollider2D>();
            // Pushes 0.4 above the crate's centre, which starts it turning clockwise as well as
            // sliding: 0.5 * 0.4 / (1/6) is 1.2 rad/s.
            c.AddForceAtPosition({0.5f, 0}, {0, 1.2f * static_cast<float>(i) + 0.4f});
            crates.push_back(&c);
        }
        s.Frames(120);
        // Copies plain numbers out, since the scene and the bodies behind the pointers are gone
        // once the lambda returns.
        std::vector<float> out;
        for (RigidBody2D* c : crates) {
            Vector3 p = c->GetTransform().Position();
            out.insert(out.end(), {p.x, p.y, c->GetTransform().EulerAngles().z});
        }
        return out;
    };
    // Compares floats exactly on purpose: the slightest difference between two fresh scenes fails
    // the test, as contacts would soon magnify it.
    EXPECT_EQ(run(), run());
}
