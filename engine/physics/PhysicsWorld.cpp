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

// The collider's shapes bounded together, in the world, as they stand now.
b2AABB Bounds(const std::vector<detail::ShapeHandle>& fixtures) {
    b2AABB box;
    bool first = true;
    for (detail::ShapeHandle shape : fixtures) {
        const b2Fixture* f = Get(shape);
        b2AABB one;
        f->GetShape()->ComputeAABB(&one, f->GetBody()->GetTransform(), 0);
        if (first) {
            box = one;
            first = false;
        } else {
            box.Combine(one);
        }
    }
    return box;
}

bool FixturesOverlap(const std::vector<detail::ShapeHandle>& a, const std::vector<detail::ShapeHandle>& b) {
    for (detail::ShapeHandle ha : a) {
        const b2Fixture* fa = Get(ha);
        for (detail::ShapeHandle hb : b) {
            const b2Fixture* fb = Get(hb);
            if (ShapesOverlap(*fa->GetShape(), fa->GetBody()->GetTransform(), *fb->GetShape(),
                              fb->GetBody()->GetTransform())) {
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

void PhysicsWorld::FixedStep(double fixedDeltaTime) {
    SyncTransforms();
    world_->Step(static_cast<float>(fixedDeltaTime), kVelocityIterations, kPositionIterations);
    WriteBackMovedBodies();
    // Bodies that follow a transform under a dynamic one have just been carried.
    FollowTransforms();
    FindEntries();
}

void PhysicsWorld::WriteBackMovedBodies() {
    std::vector<std::pair<int, RigidBody2D*>>& moved = movedBuffer_;
    moved.clear();
    for (RigidBody2D* b : bodies_) {
        if (b->MovesItself()) moved.emplace_back(Depth(b->GetTransform()), b);
    }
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
        live.push_back({c, {}, {}, false});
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
    LiveCollider& first = Bounded(liveBuffer_[i]);
    Collider2D* a = first.collider;
    Collider2D* b = liveBuffer_[j].collider;
    if (&a->Owner() == &b->Owner()) return;
    LiveCollider& second = Bounded(liveBuffer_[j]);
    if (first.upper.x < second.lower.x || second.upper.x < first.lower.x || first.upper.y < second.lower.y ||
        second.upper.y < first.lower.y) {
        return;
    }
    if (!FixturesOverlap(a->fixtures_, b->fixtures_)) return;
    Pair key{a->serial_, b->serial_};  // `live` is in serial order: a's is the lower
    overlapBuffer_.push_back(key);
    if (!std::binary_search(overlaps_.begin(), overlaps_.end(), key)) {
        // When both are triggers, the older one counts as the area entered.
        entries_.push_back(a->isTrigger ? Entry{a, b} : Entry{b, a});
    }
}

PhysicsWorld::LiveCollider& PhysicsWorld::Bounded(LiveCollider& live) {
    if (!live.bounded) {
        b2AABB box = Bounds(live.collider->fixtures_);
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

namespace {

// The nearest shape a ray may meet, of those Box2D's tree finds along it. A tie goes to the
// collider made first, then to its shape made first: what a test of every shape in the
// colliders' order would find. The ray is never shortened, so every candidate is seen.
class NearestSolid : public b2RayCastCallback {
public:
    explicit NearestSolid(const Collider2D* ignore) : ignore_(ignore) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2& normal, float fraction) override {
        auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
        if (c && PhysicsWorld::MayMeet(*c, ignore_) && Nearer(fraction, *c, fixture)) {
            best_ = c;
            bestFixture_ = fixture;
            fraction_ = fraction;
            normal_ = normal;
        }
        return 1.0f;
    }

    Collider2D* Best() const { return best_; }
    float Fraction() const { return fraction_; }
    b2Vec2 Normal() const { return normal_; }

private:
    bool Nearer(float fraction, const Collider2D& c, b2Fixture* f) const {
        if (!best_ || fraction < fraction_) return true;
        if (fraction > fraction_) return false;
        if (&c != best_) return PhysicsWorld::MadeBefore(c, *best_);
        return PhysicsWorld::ShapeBefore(c, Hold(f), Hold(bestFixture_));
    }

    const Collider2D* ignore_;
    Collider2D* best_ = nullptr;
    b2Fixture* bestFixture_ = nullptr;
    float fraction_ = 0.0f;
    b2Vec2 normal_;
};

}  // namespace

bool PhysicsWorld::MayMeet(const Collider2D& c, const Collider2D* ignore) {
    return &c != ignore && !c.isTrigger && c.IsSimulated() && c.Owner().Layer() != kIgnoreRaycastLayer;
}

bool PhysicsWorld::MadeBefore(const Collider2D& a, const Collider2D& b) { return a.serial_ < b.serial_; }

bool PhysicsWorld::ShapeBefore(const Collider2D& c, detail::ShapeHandle a, detail::ShapeHandle b) {
    for (detail::ShapeHandle f : c.fixtures_) {
        if (f == a) return true;
        if (f == b) return false;
    }
    return false;
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                  const Collider2D* ignore) {
    Vector2 d = direction.Normalized();
    if (!(distance > 0.0f) || d.SqrMagnitude() == 0.0f) return std::nullopt;
    SyncTransforms();
    NearestSolid nearest(ignore);
    world_->RayCast(&nearest, ToB2(origin), ToB2(origin + d * distance));
    Collider2D* c = nearest.Best();
    if (!c) return std::nullopt;
    float f = nearest.Fraction();
    return RaycastHit2D{c, origin + d * (distance * f), distance * f, FromB2(nearest.Normal()), f};
}

}  // namespace engine
