#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/Placement.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;
class RigidBody2D;

// Colliders on this layer are never met by rays (their own object's rays included).
inline constexpr int kIgnoreRaycastLayer = 2;

// The 2D physics of the running world, on Box2D. Add it to the engine before objects with
// bodies or colliders become live; those made while there is none stay plain data for life.
//
// Each fixed step of 1/60 s:
//   1. bodies and shapes catch up with their settings and transforms: a body whose transform
//      was set since the last step is moved there (for dynamic bodies that is a teleport that
//      keeps their velocity; bodies that do not move themselves always follow their transforms,
//      though Box2D is told only while some dynamic body has a solid shape to meet them with:
//      until then rays and overlaps read where they stand from the engine's own note);
//   2. the world steps (8 velocity, 3 position iterations), when some body moves itself;
//   3. dynamic bodies (and kinematic ones given a velocity) write their world position and angle
//      to their transforms, parents before children; bodies that follow a transform catch up
//      again (a collider on a child of a falling piece);
//   4. overlaps of triggers with other colliders are found, whatever the body types.
// After the step each new overlap is announced with OnTriggerEnter (AfterFixedStep).
//
// Bodies never sleep: the world is small, and most bodies are moved by setting transforms,
// which would not wake a sleeping neighbour.
class PhysicsWorld : public EngineModule {
public:
    explicit PhysicsWorld(Vector2 gravity = {0.0f, -9.81f});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector2 Gravity() const;
    void SetGravity(Vector2 gravity);

    // The nearest non-trigger collider on the segment from `origin` along `direction` for
    // `distance` units, skipping `ignore` (the caster's own collider) and colliders on
    // kIgnoreRaycastLayer. A collider that contains the origin is not met: a ray leaves it
    // without crossing its surface. Equally near colliders go to the one made first. Sees the
    // transforms as they are now, also in the middle of a frame.
    std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance,
                                        const Collider2D* ignore = nullptr);
    // Rays from each of `origins` in turn, at one instant: hits[i] is what Raycast(origins[i], ...)
    // gives now. The bodies and shapes are brought up to their settings and transforms once, for
    // all of them. When `enough` says a hit settles the question, the rays after it are not
    // cast (their hits stay empty). `hits` is as long as `origins`.
    using EnoughHits = bool (*)(const std::optional<RaycastHit2D>& hit);
    void Raycasts(std::span<const Vector2> origins, Vector2 direction, float distance,
                  const Collider2D* ignore, std::span<std::optional<RaycastHit2D>> hits,
                  EnoughHits enough = nullptr);

    // Brings every body and shape up to date with its settings and transform now; the step and
    // Raycast do it themselves. Bodies are moved only when some transform changed since the last
    // time, or some body or shape came, went, or was switched on or off: rays cast one after
    // another, and the step after them, share one pass.
    void SyncTransforms();

    void FixedStep(double fixedDeltaTime) override;

    // What a ray may meet: a solid collider in the physics now, not `ignore`, not on
    // kIgnoreRaycastLayer.
    static bool MayMeet(const Collider2D& collider, const Collider2D* ignore);
    // Raycast's test, against the bodies and shapes as they were last brought up to date.
    std::optional<RaycastHit2D> CastSynced(Vector2 origin, Vector2 direction, float distance,
                                           const Collider2D* ignore);
    void AfterFixedStep() override;

private:
    friend class Collider2D;
    friend class RigidBody2D;

    struct Entry {
        Ref<Collider2D> trigger;
        Ref<Collider2D> other;
    };
    using Pair = std::pair<uint64_t, uint64_t>;  // serials, lower first
    struct LiveCollider {
        Collider2D* collider;
        Vector2 lower;  // its shapes' bounding box in the world, once `bounded`
        Vector2 upper;
        detail::Placement* placement;  // the collider's, once `bounded`
        bool bounded;
    };

    // Where the bodies' placements were last brought up to date: the transforms' change count
    // and this world's own (bodies and shapes made, destroyed, enabled, moved between bodies).
    struct Moment {
        uint64_t transforms = 0;
        uint64_t world = 0;
        bool operator==(const Moment&) const = default;
    };

    detail::PhysicsSpace& World() { return *world_; }
    uint64_t Version() const { return version_; }
    void Changed() { ++version_; }
    Moment Now() const { return {Transform::Changes(), version_}; }
    uint64_t Register(Collider2D& collider);
    uint64_t Register(RigidBody2D& body);
    void Unregister(Collider2D& collider);
    void Unregister(RigidBody2D& body);
    // Takes the collider out of every overlap, so it enters again when it comes back.
    void ForgetOverlaps(const Collider2D& collider);
    // Colliders whose shapes hang on `body` let go of them (the body is about to go).
    void DropShapesOn(detail::BodyHandle body);
    // Forgets the overlaps of every collider whose shapes hang on `body`.
    void ForgetOverlapsOn(detail::BodyHandle body);

    // Where the collider's shapes stand now: its body's noted placement, or Box2D's body (then
    // already turned).
    static detail::Placement& PlacementOf(Collider2D& collider);
    // Whether the step could feel where the bodies that only follow their transforms stand: some
    // body that moves itself has a solid shape (only such a body makes contacts that push).
    bool ContactsMayPush() const;
    // Moves every body that follows its transform to its noted placement.
    void PlaceFollowers();
    void WriteBackMovedBodies();
    void FollowTransforms();
    void FindEntries();
    // The pair of liveBuffer_[i] and liveBuffer_[j] (i < j), when they overlap now.
    void TryPair(size_t i, size_t j);
    static LiveCollider& Bounded(LiveCollider& live);
    static void Deliver(const Ref<Collider2D>& self, const Ref<Collider2D>& other);

    std::unique_ptr<detail::PhysicsSpace> world_;
    std::vector<Collider2D*> colliders_;    // in serial order
    std::vector<RigidBody2D*> bodies_;      // in serial order
    std::vector<Pair> overlaps_;            // sorted; overlapping at the last step
    std::vector<Entry> entries_;            // found by the last step, not yet announced
    std::vector<LiveCollider> liveBuffer_;  // FindEntries' working lists, kept between steps
    std::vector<size_t> triggerBuffer_;     // the triggers' places in liveBuffer_
    std::vector<Pair> overlapBuffer_;
    std::vector<std::pair<int, RigidBody2D*>> movedBuffer_;  // bodies that move themselves
    uint64_t nextSerial_ = 1;
    uint64_t version_ = 1;
    Moment followedAt_;  // never a moment that happened: the first pass always runs
};

}  // namespace engine
