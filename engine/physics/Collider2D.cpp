/*
 * Keeps a collider's Box2D fixtures in step with its settings, scale and active state. Refresh
 * compares these with what was last built and calls Rebuild on a difference; the fixtures then go
 * onto the rigid body's body if there is one, or else onto a static body the collider owns. That
 * static body follows the transform in two steps: FollowTransform records a move, and Place hands
 * it to Box2D. Most steps need world_, so it is cleared only after everything is released.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

#include "physics/Box2DBridge.h"

namespace engine {

using namespace box2d_bridge;

namespace {

Vector2 Scaled(Vector2 v, Vector2 scale) { return {v.x * scale.x, v.y * scale.y}; }

}  // namespace

Collider2D::~Collider2D() {
    // Normally gone already (OnDetached); the object's other components may be half destroyed.
    if (!world_) return;
    world_->ForgetOverlaps(*this);
    // No reweighing here: that would look up the rigid body among the object's components.
    DestroyFixtures(false);
    DestroyOwnBody();
    world_->Unregister(*this);
}

RigidBody2D* Collider2D::AttachedRigidbody() const { return GetComponent<RigidBody2D>(); }

// A shape too small to build leaves built_ true with no fixtures, so the list is checked as well.
bool Collider2D::IsSimulated() const {
    return built_ && body_ && Get(body_)->IsEnabled() && !fixtures_.empty() && ActiveAndEnabledNow();
}

bool Collider2D::ActiveAndEnabledNow() const {
    // No active or enabled flag, and no parent, has changed since the last Refresh read it.
    if (activityAt_ == SceneObject::ActivityChanges() && treeAt_ == SceneObject::TreeChanges())
        return refreshedActive_;
    return IsActiveAndEnabled();
}

void Collider2D::OnAttached() {
    world_ = Owner().GetEngine().GetModule<PhysicsWorld>();
    if (!world_ || serial_ != 0) return;
    serial_ = world_->Register(*this);
    Refresh();
}

void Collider2D::OnDetached() {
    if (!world_) return;
    world_->ForgetOverlaps(*this);
    Release();
    world_->Unregister(*this);
    world_ = nullptr;
}

void Collider2D::OnActiveChanged(bool activeAndEnabled) {
    if (!world_) return;
    world_->Changed();
    if (activeAndEnabled) {
        Refresh();
    } else {
        world_->ForgetOverlaps(*this);
        Release();
    }
}

// Only drops the handles; nothing is destroyed in Box2D. With world_ null, the destructor and
// OnDetached return at once.
void Collider2D::Forget() {
    world_ = nullptr;
    ownBody_ = {};
    body_ = {};
    fixtures_.clear();
    built_ = false;
}

void Collider2D::Refresh() {
    if (!world_) return;
    uint64_t activity = SceneObject::ActivityChanges();
    uint64_t tree = SceneObject::TreeChanges();
    // The cached flag counts only after a first full refresh, and only while both change counts
    // stand still.
    bool active = refreshedAt_ != 0 && activity == activityAt_ && tree == treeAt_ ? refreshedActive_
                                                                                  : IsActiveAndEnabled();
    if (active == refreshedActive_) {
        // What was read at the last Refresh holds at these counts too.
        activityAt_ = activity;
        treeAt_ = tree;
    }
    // An inactive collider has nothing built, so it needs no comparison. For an active one the
    // cheap tests come first and the geometry last.
    if (refreshedAt_ == world_->Version() && refreshedActive_ == active) {
        if (!active) return;
        if (builtTrigger_ == isTrigger && ScaleAsBuilt() && GeometryMatches(builtGeometry_)) return;
    }
    Rebuild(active);
    refreshedAt_ = world_->Version();
    refreshedActive_ = active;
    activityAt_ = activity;
    treeAt_ = tree;
    scaledAt_ = Transform::Changes();
}

bool Collider2D::ScaleAsBuilt() {
    // No transform has changed since the scale last read as built.
    if (scaledAt_ == Transform::Changes()) return true;
    Vector3 lossy = GetTransform().LossyScale();
    // On a mismatch scaledAt_ stays old, so the scale is read again until a rebuild has caught up
    // with it.
    if (builtScale_ != Vector2{lossy.x, lossy.y}) return false;
    scaledAt_ = Transform::Changes();
    return true;
}

void Collider2D::Rebuild(bool activeAndEnabled) {
    if (!activeAndEnabled) {
        Release();
        return;
    }
    RigidBody2D* rigid = AttachedRigidbody();
    detail::BodyHandle target = rigid ? rigid->body_ : detail::BodyHandle{};
    // Once a rigid body has a body, the collider's own static one must go, or the shape would
    // exist twice.
    if (target) {
        DestroyOwnBody();
    } else {
        if (!ownBody_) {
            // Fixtures may still sit on a former rigid body; they leave it before the static body
            // is made.
            DestroyFixtures();
            stamp_ = TransformStamp::Of(GetTransform());
            placement_ = {};
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(stamp_.position);
            def.angle = stamp_.angle * kDegToRad;
            ownBody_ = Hold(world_->World().CreateBody(&def));
            world_->Changed();
        }
        target = ownBody_;
    }
    Vector3 lossy = GetTransform().LossyScale();
    Vector2 scale{lossy.x, lossy.y};
    // A new world version alone ends here: matching fixtures on the same body are kept, not made
    // again.
    if (built_ && body_ == target && builtTrigger_ == isTrigger && builtScale_ == scale &&
        GeometryMatches(builtGeometry_)) {
        return;
    }
    ColliderGeometry geometry = Geometry();
    DestroyFixtures();
    BuildFixtures(target, geometry, scale);
    world_->Changed();
    body_ = target;
    built_ = true;
    builtGeometry_ = std::move(geometry);
    builtScale_ = scale;
    builtTrigger_ = isTrigger;
    // The new fixtures change the body's mass data, so the rigid body applies its mass again.
    if (rigid && target == rigid->body_) rigid->ApplyMass();
}

void Collider2D::BuildFixtures(detail::BodyHandle body, const ColliderGeometry& g, Vector2 scale) {
    b2FixtureDef def;
    def.density = 1.0f;  // the body scales it to its mass
    def.friction = 0.4f;
    def.isSensor = isTrigger;
    // Leads from a fixture back to its collider, so the fixtures must not outlive this object.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    auto add = [&](const b2Shape& shape) {
        def.shape = &shape;
        fixtures_.push_back(Hold(Get(body)->CreateFixture(&def)));
    };
    // The offset scales with the shape: offset (1, 0) at scale (-2, 1) puts the centre at (-2, 0).
    Vector2 centre = Scaled(g.offset, scale);
    float reach = 0.0f;
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            // Mirrored scales still give positive half sides: size (1, 2) at scale (-2, 1) gives
            // hx = 1 and hy = 1. With the centre at (-2, 0), reach is 2 + 1.414 = 3.414, a bound
            // on the distance from the body's origin to any corner.
            float hx = std::fabs(g.size.x * scale.x) / 2.0f;
            float hy = std::fabs(g.size.y * scale.y) / 2.0f;
            if (hx < kSmallestExtent || hy < kSmallestExtent) break;
            b2PolygonShape box;
            box.SetAsBox(hx, hy, ToB2(centre), 0.0f);
            add(box);
            reach = centre.Magnitude() + std::sqrt(hx * hx + hy * hy);
            break;
        }
        case ColliderGeometry::Kind::Circle: {
            // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (3,
            // -1) gives 1.5.
            float r = std::fabs(g.radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
            if (r < kSmallestExtent) break;
            b2CircleShape circle;
            circle.m_p = ToB2(centre);
            circle.m_radius = r;
            add(circle);
            reach = centre.Magnitude() + r;
            break;
        }
        case ColliderGeometry::Kind::Edge: {
            // Each neighbouring pair of points makes one edge, so fewer than two points make none.
            // A pair too close together is skipped without dropping the rest of the line.
            for (size_t i = 1; i < g.points.size(); ++i) {
                Vector2 a = Scaled(g.points[i - 1] + g.offset, scale);
                Vector2 b = Scaled(g.points[i] + g.offset, scale);
                if (Vector2::Distance(a, b) < kSmallestExtent) continue;
                b2EdgeShape edge;
                edge.SetTwoSided(ToB2(a), ToB2(b));
                add(edge);
                reach = std::max({reach, a.Magnitude(), b.Magnitude()});
            }
            break;
        }
    }
    // Room for the rounding of the tests and for the thin skin Box2D keeps around polygons.
    reach_ = reach * 1.001f + 4.0f * b2_polygonRadius;
}

void Collider2D::DestroyFixtures(bool reweigh) {
    // Copied because body_ is cleared below, before the reweighing; ApplyMass then finds this
    // collider already without fixtures.
    detail::BodyHandle body = body_;
    if (body || built_) world_->Changed();
    if (body) {
        for (detail::ShapeHandle f : fixtures_) Get(body)->DestroyFixture(Get(f));
    }
    fixtures_.clear();
    built_ = false;
    body_ = {};
    if (reweigh && body && body != ownBody_) {
        if (RigidBody2D* rigid = AttachedRigidbody(); rigid && rigid->body_ == body) rigid->ApplyMass();
    }
}

void Collider2D::DestroyOwnBody() {
    if (!ownBody_) return;
    world_->Changed();
    // Fixtures on a rigid body's body are left alone; only handles that die with the static body
    // are dropped.
    if (body_ == ownBody_) {
        // Box2D takes the fixtures with the body.
        fixtures_.clear();
        built_ = false;
        body_ = {};
    }
    world_->World().DestroyBody(Get(ownBody_));
    ownBody_ = {};
    stamp_ = {};
    placement_ = {};
}

void Collider2D::Release() {
    DestroyFixtures();
    DestroyOwnBody();
}

// Only records the new position and angle as pending, so several moves before Place cost a single
// SetTransform.
void Collider2D::FollowTransform() {
    if (!ownBody_) return;
    TransformStamp now = TransformStamp::Of(GetTransform(), stamp_);  // worked out once
    if (stamp_.Matches(now)) return;
    stamp_ = now;
    placement_ = PlacementAt(stamp_.position, stamp_.angle * kDegToRad);
}

void Collider2D::Place() {
    // Does nothing for a collider on a rigid body, or when no move has been recorded since the
    // last call.
    if (!ownBody_ || !placement_.pending) return;
    placement_.pending = false;
    Get(ownBody_)->SetTransform(ToB2(stamp_.position), stamp_.angle * kDegToRad);
}

}  // namespace engine
