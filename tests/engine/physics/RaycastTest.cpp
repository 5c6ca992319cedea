/*
 * Checks what rays meet in small physics scenes, mostly from one table that pairs a rule with a
 * function that builds a scene and with the expected object and distance. One test casts a single
 * ray for each row; another casts four parallel rays in one call and demands the very bits that
 * separate casts give. The others cover degenerate rays and the reported surface, and early
 * stopping is checked along with the joint casts. A hit points at a collider of its scene, so it
 * is read, or turned into text, while that scene still exists.
 */
#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"

#include "PhysicsScene.h"

using namespace engine;

namespace {

// Every row casts from the origin straight up for 10 units; `build` lays out the scene and
// returns the collider to ignore (or null). `name` is the object expected to be met ("" for
// none), at `distance` with the surface facing down.
struct RayRow {
    // Printed with each failure, as it is all that tells one row from another.
    const char* rule;
    // May run frames of its own before the cast. The collider it returns belongs to the scene
    // passed in and is of no use with another.
    std::function<const Collider2D*(PhysicsScene&)> build;
    std::string name;
    float distance = 0.0f;
};

// A solid box far up the ray, behind whatever a row puts nearer: what a skipped collider reveals.
const Collider2D* Far(PhysicsScene& s) {
    // A default box is one unit high, so this one is met at 8 - 0.5 = 7.5, and one placed at
    // height 3 is met at 2.5.
    s.Shape<BoxCollider2D>("far", {0, 8});
    // Null means that nothing is to be ignored, so a row can end by returning this call.
    return nullptr;
}

}  // namespace

namespace {

std::vector<RayRow> Rows() {
    return {
        {"nearest solid",
         [](PhysicsScene& s) {
             s.Shape<BoxCollider2D>("near", {0, 3});
             return Far(s);
         },
         "near", 2.5f},
        {"created farther first",
         [](PhysicsScene& s) {
             // Same scene as the row before, made in the other order: the distance must decide,
             // not the age.
             Far(s);
             s.Shape<BoxCollider2D>("near", {0, 3});
             return nullptr;
         },
         "near", 2.5f},
        {"equally near: the older",
         [](PhysicsScene& s) {
             // Two identical boxes in one place tie at 2.5 exactly, and only then does age decide.
             s.Shape<BoxCollider2D>("older", {0, 3});
             s.Shape<BoxCollider2D>("newer", {0, 3});
             return nullptr;
         },
         "older", 2.5f},
        {"trigger skipped",
         [](PhysicsScene& s) {
             // Meeting the far box shows that the ray passes through the trigger rather than
             // ending there.
             s.Shape<BoxCollider2D>("coin", {0, 3}).isTrigger = true;
             return Far(s);
         },
         "far", 7.5f},
        {"ignore-raycast layer skipped",
         [](PhysicsScene& s) {
             s.Shape<BoxCollider2D>("near", {0, 3}).Owner().SetLayer(kIgnoreRaycastLayer);
             return Far(s);
         },
         "far", 7.5f},
        {"ignored collider skipped",
         [](PhysicsScene& s) {
             const Collider2D& own = s.Shape<BoxCollider2D>("near", {0, 3});
             Far(s);
             return &own;
         },
         "far", 7.5f},
        {"collider containing the origin not met",
         [](PhysicsScene& s) {
             // This box spans -0.5 to 0.5 in height, so the ray starts inside it.
             s.Shape<BoxCollider2D>("caster", {0, 0});
             return Far(s);
         },
         "far", 7.5f},
        {"circle",
         [](PhysicsScene& s) {
             s.Shape<CircleCollider2D>("circle", {0, 4}).radius = 1.0f;
             return nullptr;
         },
         "circle", 3.0f},
        {"edge",
         [](PhysicsScene& s) {
             s.Shape<EdgeCollider2D>("edge", {0, 5});
             return nullptr;
         },
         "edge", 5.0f},
        {"edge line through several points",
         [](PhysicsScene& s) {
             // The points are relative to the object at height 5. The ray crosses the segment from
             // (-1, 5) to (1, 6) at its middle, hence 5.5.
             s.Shape<EdgeCollider2D>("line", {0, 5}).points = {{-3, 0}, {-1, 0}, {1, 1}, {3, 1}};
             return nullptr;
         },
         "line", 5.5f},
        // Shapes whose object stands well to the side: the ray meets their far edge.
        {"box set off from its object",
         [](PhysicsScene& s) {
             // The box is centred at x = -3.9 + 3 = -0.9 and is 2 wide, so its right edge is at
             // 0.1, just across the ray. Its object is nearly four units away, so a search by
             // object position alone would miss it.
             auto& box = s.Shape<BoxCollider2D>("offset box", {-3.9f, 5});
             box.size = {2, 1};
             box.offset = {3, 0};
             return nullptr;
         },
         "offset box", 4.5f},
        {"box scaled with its object",
         [](PhysicsScene& s) {
             // The scale applies to the offset as well as the size: the centre is at x = -4.4 + 1
             // * 3 = -1.4 and the right edge at -1.4 + 1.5 = 0.1. The bottom is at 5 - 1.5 = 3.5.
             auto& box = s.Shape<BoxCollider2D>("scaled box", {-4.4f, 5});
             box.offset = {1, 0};
             box.GetTransform().SetLocalScale({3, 3, 1});
             return nullptr;
         },
         "scaled box", 3.5f},
        {"circle set off from its object",
         [](PhysicsScene& s) {
             auto& circle = s.Shape<CircleCollider2D>("offset circle", {-2, 4});
             circle.radius = 1.0f;
             circle.offset = {2, 0};
             return nullptr;
         },
         "offset circle", 3.0f},
        {"edge reaching far from its object",
         [](PhysicsScene& s) {
             // The right end is at x = -3.9 + 4 = 0.1, barely past the ray.
             s.Shape<EdgeCollider2D>("long edge", {-3.9f, 5}).points = {{-4, 0}, {4, 0}};
             return nullptr;
         },
         "long edge", 5.0f},
        {"miss",
         [](PhysicsScene& s) {
             s.Shape<BoxCollider2D>("aside", {3, 3});
             return nullptr;
         },
         "", 0.0f},
        {"beyond the distance",
         [](PhysicsScene& s) {
             // The bottom is at 11.5, past the 10 units the ray reaches.
             s.Shape<BoxCollider2D>("high", {0, 12});
             return nullptr;
         },
         "", 0.0f},
        {"inactive object not met",
         [](PhysicsScene& s) {
             s.Shape<BoxCollider2D>("near", {0, 3}).Owner().SetActive(false);
             return Far(s);
         },
         "far", 7.5f},
        {"disabled collider not met",
         [](PhysicsScene& s) {
             s.Shape<BoxCollider2D>("near", {0, 3}).SetEnabled(false);
             return Far(s);
         },
         "far", 7.5f},
        {"re-enabled collider met again",
         [](PhysicsScene& s) {
             auto& box = s.Shape<BoxCollider2D>("near", {0, 3});
             box.SetEnabled(false);
             // The frame lets the world run once with the collider disabled. None follows the
             // re-enabling, so the cast itself must find the collider again.
             s.Frames();
             box.SetEnabled(true);
             return Far(s);
         },
         "near", 2.5f},
        {"moved into the path this frame",
         [](PhysicsScene& s) {
             auto& box = s.Shape<BoxCollider2D>("near", {4, 3});
             s.Frames();
             // No frame runs between this move and the cast, so the query has to use the transform
             // as it is now and not as the last step left it.
             box.GetTransform().SetPosition({0, 3, 0});
             return Far(s);
         },
         "near", 2.5f},
        {"child collider carried by its parent this frame",
         [](PhysicsScene& s) {
             SceneObject& parent = s.Object("parent", {4, 0});
             auto& box = s.Shape<BoxCollider2D>("child", {4, 3});
             box.GetTransform().SetParent(&parent.GetTransform());
             s.Frames();
             // Only the parent is moved, by -4 in x, which carries the child from x = 4 into the
             // ray's path.
             parent.GetTransform().SetPosition({0, 0, 0});
             return nullptr;
         },
         "child", 2.5f},
        {"size set after the collider went live",
         [](PhysicsScene& s) {
             // The bottom is at 4 - 4 / 2 = 2; the size the box had when it was added would give
             // 3.5.
             s.Shape<BoxCollider2D>("wide", {0, 4}).size = {1, 4};
             return nullptr;
         },
         "wide", 2.0f},
        {"shape scaled by the object",
         [](PhysicsScene& s) {
             s.Shape<BoxCollider2D>("tall", {0, 4}).GetTransform().SetLocalScale({1, 3, 1});
             return nullptr;
         },
         "tall", 2.5f},
        {"shape rebuilt when the scale changes",
         [](PhysicsScene& s) {
             auto& circle = s.Shape<CircleCollider2D>("circle", {0, 4});
             s.Frames();
             // The default radius of 0.5 becomes 2, so the circle is met at 4 - 2 = 2. Going by
             // the smaller scale would leave it at 3.5.
             circle.GetTransform().SetLocalScale({4, 1, 1});  // the larger scale sets the radius
             return nullptr;
         },
         "circle", 2.0f},
        {"offset moves the shape",
         [](PhysicsScene& s) {
             // The centre drops to 3, so the bottom is at 2.5.
             s.Shape<BoxCollider2D>("offset", {0, 4}).offset = {0, -1};
             return nullptr;
         },
         "offset", 2.5f},
        {"collider of a dynamic body",
         [](PhysicsScene& s) {
             auto& box = s.Shape<BoxCollider2D>("body", {0, 3});
             box.Owner().AddComponent<RigidBody2D>().gravityScale = 0.0f;
             return nullptr;
         },
         "body", 2.5f},
    };
}

}  // namespace

TEST(Raycast, MeetsTheNearestColliderItMayMeet) {
    for (const RayRow& row : Rows()) {
        PhysicsScene s;
        const Collider2D* ignore = row.build(s);
        std::optional<RaycastHit2D> hit = s.physics.Raycast({0, 0}, {0, 1}, 10.0f, ignore);
        if (row.name.empty()) {
            // The message is built only when the check fails, that is when there is a hit to name.
            EXPECT_FALSE(hit) << row.rule << ": met " << hit->collider->Owner().Name();
            continue;
        }
        // A miss ends the whole test here, since the lines below read through the hit.
        ASSERT_TRUE(hit) << row.rule;
        EXPECT_EQ(hit->collider->Owner().Name(), row.name) << row.rule;
        EXPECT_NEAR(hit->distance, row.distance, 1e-4) << row.rule;
        // The fraction is the share of the full 10 units: 2.5 gives 0.25.
        EXPECT_NEAR(hit->fraction, row.distance / 10.0f, 1e-5) << row.rule;
        EXPECT_NEAR(hit->point.x, 0.0f, 1e-5) << row.rule;
        EXPECT_NEAR(hit->point.y, row.distance, 1e-4) << row.rule;
        if (row.name != "line") {  // its sloped segment faces down and to one side
            EXPECT_NEAR(hit->normal.y, -1.0f, 1e-4) << row.rule;
        }
    }
}

// Rays cast together at one instant meet what each would meet cast alone, to the bit: the same
// scenes, each ray also from a little to either side.
TEST(Raycast, RaysCastTogetherMeetWhatEachMeetsAlone) {
    // The third origin is the one the table's expectations are written for, and the last check of
    // each row relies on its index. The fourth also starts one unit lower, so the distances differ
    // between rays.
    const Vector2 origins[] = {{-0.3f, 0.0f}, {0.3f, 0.0f}, {0.0f, 0.0f}, {0.45f, -1.0f}};
    // A hit as words and bits, kept past its scene (one engine at a time).
    auto seen = [](const std::optional<RaycastHit2D>& h) {
        if (!h) return std::string("none");
        std::string s = h->collider->Owner().Name();
        for (float f : {h->point.x, h->point.y, h->distance, h->normal.x, h->normal.y, h->fraction}) {
            // Comparing the bits is stricter than comparing floats: 0 and -0 are equal as numbers
            // but differ here.
            s += ' ';
            s += std::to_string(std::bit_cast<uint32_t>(f));
        }
        return s;
    };
    for (const RayRow& row : Rows()) {
        std::vector<std::string> each;
        {
            PhysicsScene alone;
            const Collider2D* ignore = row.build(alone);
            for (Vector2 o : origins) each.push_back(seen(alone.physics.Raycast(o, {0, 1}, 10.0f, ignore)));
        }
        PhysicsScene together;
        // The scene is built afresh, so the collider to ignore must come from this build; the one
        // from the first scene is gone.
        const Collider2D* ignore = row.build(together);
        std::optional<RaycastHit2D> hits[std::size(origins)];
        // Results land at the index of their origin, so there must be a slot for each.
        together.physics.Raycasts(origins, {0, 1}, 10.0f, ignore, hits);
        for (size_t i = 0; i < std::size(origins); ++i)
            EXPECT_EQ(seen(hits[i]), each[i]) << row.rule << ", ray " << i;
        EXPECT_EQ(hits[2] ? hits[2]->collider->Owner().Name() : "", row.name) << row.rule;
    }
    // Once a hit is enough, the rays after it are not cast; a miss before it is no reason to stop.
    {
        PhysicsScene s;
        // The box spans x from -0.2 to 0.8. The ray at -0.3 misses it and the one at 0.3 meets it;
        // those at 0 and 0.45 would meet it too, so their empty results show that they were not
        // cast.
        s.Shape<BoxCollider2D>("near", {0.3f, 3});
        std::optional<RaycastHit2D> hits[std::size(origins)];
        s.physics.Raycasts(origins, {0, 1}, 10.0f, nullptr, hits,
                           [](const std::optional<RaycastHit2D>& h) { return h.has_value(); });
        EXPECT_FALSE(hits[0]) << "the first ray passes left of the box";
        ASSERT_TRUE(hits[1]);
        EXPECT_EQ(hits[1]->collider->Owner().Name(), "near");
        EXPECT_FALSE(hits[2]) << "not cast: the second ray's hit was enough";
        EXPECT_FALSE(hits[3]);
    }
    // Degenerate rays meet nothing, as alone.
    PhysicsScene s;
    s.Shape<BoxCollider2D>("near", {0, 3});
    std::optional<RaycastHit2D> hits[std::size(origins)];
    s.physics.Raycasts(origins, {0, 0}, 10.0f, nullptr, hits);
    for (const auto& h : hits) EXPECT_FALSE(h);
    s.physics.Raycasts(origins, {0, 1}, 0.0f, nullptr, hits);
    for (const auto& h : hits) EXPECT_FALSE(h);
}

TEST(Raycast, DegenerateRaysMeetNothing) {
    PhysicsScene s;
    // The box stands straight above the origin, so the misses below come from the rays and not
    // from the scene.
    s.Shape<BoxCollider2D>("box", {0, 3});
    EXPECT_FALSE(s.physics.Raycast({0, 0}, {0, 0}, 10.0f));
    EXPECT_FALSE(s.physics.Raycast({0, 0}, {0, 1}, 0.0f));
    EXPECT_FALSE(s.physics.Raycast({0, 0}, {0, 1}, -5.0f));
    // Direction need not be a unit vector.
    std::optional<RaycastHit2D> hit = s.physics.Raycast({0, 0}, {0, 7}, 10.0f);
    ASSERT_TRUE(hit);
    // The distance is in world units: not 2.5 / 7, as it would be if counted in lengths of the
    // direction.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4);
}

TEST(Raycast, ReportsTheSurfaceFacingTheRay) {
    PhysicsScene s;
    auto& box = s.Shape<BoxCollider2D>("turned", {3, 0});
    box.GetTransform().SetEulerAngles({0, 0, 45});  // a diamond: its corner points at the origin
    // The near corner is at x = 3 - sqrt(0.5), about 2.293. Casting 0.2 above it avoids the
    // corner, where two faces meet, and strikes the upper left face, which slopes at 45 degrees,
    // 0.2 further on at about 2.493. That face's normal points left and up in equal parts.
    std::optional<RaycastHit2D> hit = s.physics.Raycast({0, 0.2f}, {1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 3.0f - std::sqrt(0.5f) + 0.2f, 1e-4);
    EXPECT_NEAR(hit->normal.x, -std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(hit->normal.y, std::sqrt(0.5f), 1e-4);
}
