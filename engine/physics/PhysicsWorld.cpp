#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

#include "physics/Box2DBridge.h"

namespace engine {

using namespace box2d_bridge;

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

// The collider's shapes bounded together, in the world, placed by `xf`.
b2AABB Bounds(const std::vector<detail::ShapeHandle>& fixtures, const b2Transform& xf) {
    b2AABB box;
    bool first = true;
    for (detail::ShapeHandle shape : fixtures) {
        const b2Fixture* f = Get(shape);
        b2AABB one;
        f->GetShape()->ComputeAABB(&one, xf, 0);
        if (first) {
            box = one;
            first = false;
        } else {
            box.Combine(one);
        }
    }
    return box;
}

bool FixturesOverlap(const std::vector<detail::ShapeHandle>& a, const b2Transform& xa,
                     const std::vector<detail::ShapeHandle>& b, const b2Transform& xb) {
    for (detail::ShapeHandle ha : a) {
        const b2Fixture* fa = Get(ha);
        for (detail::ShapeHandle hb : b) {
            const b2Fixture* fb = Get(hb);
            if (ShapesOverlap(*fa->GetShape(), xa, *fb->GetShape(), xb)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Vector2 gravity) : world_(std::make_unique<detail::PhysicsSpace>(ToB2(gravity))) {
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    // The engine destroys its objects before its modules; whatever is still here lets go of
    // Box2D without touching it, since the world frees everything it made.
    for (Collider2D* c : colliders_) c->Forget();
    for (RigidBody2D* b : bodies_) b->Forget();
}

Vector2 PhysicsWorld::Gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 gravity) { world_->SetGravity(ToB2(gravity)); }

uint64_t PhysicsWorld::Register(Collider2D& collider) {
    colliders_.push_back(&collider);
    Changed();
    return nextSerial_++;
}

uint64_t PhysicsWorld::Register(RigidBody2D& body) {
    bodies_.push_back(&body);
    Changed();
    return nextSerial_++;
}

void PhysicsWorld::Unregister(Collider2D& collider) {
    std::erase(colliders_, &collider);
    Changed();
}

void PhysicsWorld::Unregister(RigidBody2D& body) {
    std::erase(bodies_, &body);
    Changed();
}

void PhysicsWorld::ForgetOverlaps(const Collider2D& collider) {
    uint64_t s = collider.serial_;
    std::erase_if(overlaps_, [s](const Pair& p) { return p.first == s || p.second == s; });
}

void PhysicsWorld::ForgetOverlapsOn(detail::BodyHandle body) {
    for (Collider2D* c : colliders_) {
        if (c->body_ == body) ForgetOverlaps(*c);
    }
}

void PhysicsWorld::DropShapesOn(detail::BodyHandle body) {
    for (Collider2D* c : colliders_) {
        if (c->body_ == body && c->ownBody_ != body) c->DestroyFixtures(false);
    }
}

void PhysicsWorld::SyncTransforms() {
    // Shapes first: a collider may move onto a body, and a body's mass follows its shapes.
    for (Collider2D* c : colliders_) c->Refresh();
    for (RigidBody2D* b : bodies_) b->ApplySettings();
    FollowTransforms();
}

void PhysicsWorld::FollowTransforms() {
    // Every body already stands where its transform did at that moment, and nothing it reads
    // has changed since.
    if (Now() == followedAt_) return;
    for (RigidBody2D* b : bodies_) {
        if (b->body_ && Get(b->body_)->IsEnabled()) b->FollowTransform();
    }
    for (Collider2D* c : colliders_) c->FollowTransform();
    followedAt_ = Now();
}

detail::Placement& PhysicsWorld::PlacementOf(Collider2D& c) {
    b2Body* body = Get(c.body_);
    detail::Placement* noted = nullptr;
    if (c.body_ == c.ownBody_) {
        noted = &c.placement_;
    } else if (auto* rigid = reinterpret_cast<RigidBody2D*>(body->GetUserData().pointer)) {
        noted = &rigid->placement_;
    }
    if (noted && noted->pending) return *noted;
    const b2Transform& xf = body->GetTransform();
    c.seen_ = {FromB2(xf.p), 0.0f, xf.q.s, xf.q.c, true, false};
    return c.seen_;
}

bool PhysicsWorld::ContactsMayPush() const {
    for (const RigidBody2D* b : bodies_) {
        const b2Body* body = b->body_ ? Get(b->body_) : nullptr;
        if (!body || !body->IsEnabled() || body->GetType() != b2_dynamicBody) continue;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (!f->IsSensor()) return true;
        }
    }
    return false;
}

void PhysicsWorld::PlaceFollowers() {
    for (RigidBody2D* b : bodies_) b->Place();
    for (Collider2D* c : colliders_) c->Place();
}

void PhysicsWorld::FixedStep(double fixedDeltaTime) {
    SyncTransforms();
    if (ContactsMayPush()) PlaceFollowers();
    // A step in which nothing moves itself changes nothing anybody reads: no body moves, and
    // contacts are made only with a dynamic body. Skipping it spares Box2D's clock readings too.
    std::vector<std::pair<int, RigidBody2D*>>& moved = movedBuffer_;
    moved.clear();
    for (RigidBody2D* b : bodies_) {
        if (!b->MovesItself()) continue;
        // A follower given a speed since it last moved steps on from where its transform put it.
        b->Place();
        moved.emplace_back(Depth(b->GetTransform()), b);
    }
    if (!moved.empty()) {
        world_->Step(static_cast<float>(fixedDeltaTime), kVelocityIterations, kPositionIterations);
        WriteBackMovedBodies();
    }
    // Bodies that follow a transform under a dynamic one have just been carried.
    FollowTransforms();
    FindEntries();
}

void PhysicsWorld::WriteBackMovedBodies() {
    std::vector<std::pair<int, RigidBody2D*>>& moved = movedBuffer_;
    // A parent's placement moves its children's transforms, so parents write first.
    std::stable_sort(moved.begin(), moved.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, b] : moved) b->WriteBack();
}

void PhysicsWorld::FindEntries() {
    // The buffers keep their room from step to step: a steady step allocates nothing.
    std::vector<LiveCollider>& live = liveBuffer_;
    std::vector<size_t>& triggers = triggerBuffer_;
    live.clear();
    triggers.clear();
    for (Collider2D* c : colliders_) {
        if (!c->IsSimulated()) continue;
        if (c->isTrigger) triggers.push_back(live.size());
        live.push_back({c, {}, {}, nullptr, false});
    }
    std::vector<Pair>& now = overlapBuffer_;
    now.clear();
    // Only pairs with a trigger in them can overlap in our sense, and most colliders are
    // solid: each is tried against the triggers after it, each trigger against everything
    // after it, so the pairs come in the order of a walk over all of them.
    size_t nextTrigger = 0;
    for (size_t i = 0; i < live.size(); ++i) {
        while (nextTrigger < triggers.size() && triggers[nextTrigger] <= i) ++nextTrigger;
        if (live[i].collider->isTrigger) {
            for (size_t j = i + 1; j < live.size(); ++j) TryPair(i, j);
        } else {
            for (size_t t = nextTrigger; t < triggers.size(); ++t) TryPair(i, triggers[t]);
        }
    }
    overlaps_.swap(now);
}

void PhysicsWorld::TryPair(size_t i, size_t j) {
    Collider2D* a = liveBuffer_[i].collider;
    Collider2D* b = liveBuffer_[j].collider;
    if (&a->Owner() == &b->Owner()) return;
    // Shapes farther apart than their reaches cannot overlap: no turn or bounds worked out.
    const float reach = a->reach_ + b->reach_;
    if ((PlacementOf(*a).position - PlacementOf(*b).position).SqrMagnitude() > reach * reach) return;
    LiveCollider& first = Bounded(liveBuffer_[i]);
    LiveCollider& second = Bounded(liveBuffer_[j]);
    if (first.upper.x < second.lower.x || second.upper.x < first.lower.x || first.upper.y < second.lower.y ||
        second.upper.y < first.lower.y) {
        return;
    }
    if (!FixturesOverlap(a->fixtures_, ToB2(*first.placement), b->fixtures_, ToB2(*second.placement))) return;
    Pair key{a->serial_, b->serial_};  // `live` is in serial order: a's is the lower
    overlapBuffer_.push_back(key);
    if (!std::binary_search(overlaps_.begin(), overlaps_.end(), key)) {
        // When both are triggers, the older one counts as the area entered.
        entries_.push_back(a->isTrigger ? Entry{a, b} : Entry{b, a});
    }
}

PhysicsWorld::LiveCollider& PhysicsWorld::Bounded(LiveCollider& live) {
    if (!live.bounded) {
        live.placement = &PlacementOf(*live.collider);
        b2AABB box = Bounds(live.collider->fixtures_, ToB2(*live.placement));
        live.lower = FromB2(box.lowerBound);
        live.upper = FromB2(box.upperBound);
        live.bounded = true;
    }
    return live;
}

void PhysicsWorld::AfterFixedStep() {
    if (entries_.empty()) return;
    // Handlers run with the list set aside, so that what they cause waits for the next step.
    std::vector<Entry> entries;
    entries.swap(entries_);
    for (const Entry& e : entries) {
        Deliver(e.trigger, e.other);
        Deliver(e.other, e.trigger);
    }
}

void PhysicsWorld::Deliver(const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
    if (!self || !other) return;
    // Handlers may destroy objects, disable colliders or add behaviours: each call checks anew.
    std::vector<Ref<Behaviour>> listeners;
    for (Behaviour* b : self->Owner().GetComponents<Behaviour>()) listeners.emplace_back(b);
    for (const Ref<Behaviour>& b : listeners) {
        if (!self || !other || !self->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) return;
        if (b && b->IsActiveAndEnabled()) b->OnTriggerEnter(*other);
    }
}

bool PhysicsWorld::MayMeet(const Collider2D& c, const Collider2D* ignore) {
    return &c != ignore && !c.isTrigger && c.IsSimulated() && c.Owner().Layer() != kIgnoreRaycastLayer;
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                  const Collider2D* ignore) {
    Vector2 d = direction.Normalized();
    if (!(distance > 0.0f) || d.SqrMagnitude() == 0.0f) return std::nullopt;
    SyncTransforms();
    return CastSynced(origin, d, distance, ignore);
}

void PhysicsWorld::Raycasts(std::span<const Vector2> origins, Vector2 direction, float distance,
                            const Collider2D* ignore, std::span<std::optional<RaycastHit2D>> hits,
                            EnoughHits enough) {
    for (std::optional<RaycastHit2D>& h : hits) h.reset();
    Vector2 d = direction.Normalized();
    if (!(distance > 0.0f) || d.SqrMagnitude() == 0.0f) return;
    SyncTransforms();
    const size_t n = std::min(origins.size(), hits.size());
    for (size_t i = 0; i < n; ++i) {
        hits[i] = CastSynced(origins[i], d, distance, ignore);
        if (enough && enough(hits[i])) return;
    }
}

std::optional<RaycastHit2D> PhysicsWorld::CastSynced(Vector2 origin, Vector2 d, float distance,
                                                     const Collider2D* ignore) {
    // Every shape is tried where it stands, with Box2D's own test: a world of a few dozen shapes
    // needs no tree, and bodies that only follow their transforms are not filed in Box2D's. The
    // colliders are walked as made and their shapes as built, and only a strictly nearer shape
    // wins, so a tie goes to the collider made first, then to its shape made first.
    b2RayCastInput input;
    input.p1 = ToB2(origin);
    input.p2 = ToB2(origin + d * distance);
    input.maxFraction = 1.0f;
    Collider2D* best = nullptr;
    float fraction = 0.0f;
    b2Vec2 normal = b2Vec2_zero;
    const Vector2 along = d * distance;
    for (Collider2D* c : colliders_) {
        if (!MayMeet(*c, ignore)) continue;
        detail::Placement& at = PlacementOf(*c);
        // A ray that passes farther from the body's origin than the shapes reach meets none.
        const float t =
            std::clamp(Vector2::Dot(at.position - origin, along) / (distance * distance), 0.0f, 1.0f);
        if ((origin + along * t - at.position).SqrMagnitude() > c->reach_ * c->reach_) continue;
        const b2Transform xf = ToB2(at);
        for (detail::ShapeHandle h : c->fixtures_) {
            const b2Shape* shape = Get(h)->GetShape();
            for (int32 child = 0; child < shape->GetChildCount(); ++child) {
                b2RayCastOutput out;
                if (!shape->RayCast(&out, input, xf, child)) continue;
                if (best && !(out.fraction < fraction)) continue;
                best = c;
                fraction = out.fraction;
                normal = out.normal;
            }
        }
    }
    if (!best) return std::nullopt;
    return RaycastHit2D{best, origin + d * (distance * fraction), distance * fraction, FromB2(normal),
                        fraction};
}

}  // namespace engine
