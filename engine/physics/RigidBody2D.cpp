#include "engine/physics/RigidBody2D.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

#include "physics/Box2DBridge.h"

namespace engine {

using namespace box2d_bridge;

namespace {

b2BodyType ToB2Type(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_staticBody;
}

}  // namespace

RigidBody2D::~RigidBody2D() {
    // OnDetached and Forget both clear world_, so a body already let go is not taken down twice.
    if (world_) OnDetached();
}

void RigidBody2D::OnAttached() {
    world_ = Owner().GetEngine().GetModule<PhysicsWorld>();
    if (!world_ || body_) return;
    serial_ = world_->Register(*this);
    const Transform& t = GetTransform();
    stamp_ = TransformStamp::Of(t);
    placement_ = {};
    b2BodyDef def;
    def.type = ToB2Type(type_);
    def.position = ToB2(stamp_.position);
    def.angle = stamp_.angle * kDegToRad;
    def.linearVelocity = ToB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDegToRad;
    def.gravityScale = gravityScale;
    def.enabled = IsActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = Hold(world_->World().CreateBody(&def));
    // Colliders made before this body hung on bodies of their own; they move onto this one.
    RefreshColliders();
    ApplyMass();
}

void RigidBody2D::OnDetached() {
    if (!world_) return;
    if (body_) {
        world_->ForgetOverlapsOn(body_);
        world_->DropShapesOn(body_);
        world_->World().DestroyBody(Get(body_));
        body_ = {};
    }
    world_->Unregister(*this);
    world_ = nullptr;
}

void RigidBody2D::OnActiveChanged(bool activeAndEnabled) {
    if (!body_) return;
    // Back in the world it catches up with its transform at the next step, ray or push.
    if (!activeAndEnabled) world_->ForgetOverlapsOn(body_);
    Get(body_)->SetEnabled(activeAndEnabled);
    world_->Changed();
}

void RigidBody2D::Forget() {
    world_ = nullptr;
    body_ = {};
}

void RigidBody2D::SetBodyType(BodyType type) {
    if (type == type_) return;
    if (body_) Prepare();
    type_ = type;
    if (!body_) return;
    Get(body_)->SetType(ToB2Type(type));
    world_->Changed();
    ApplyMass();  // Box2D recomputes mass from the shapes on a change of type
}

void RigidBody2D::Prepare() {
    RefreshColliders();
    ApplySettings();
    FollowTransform();
    Place();
}

void RigidBody2D::RefreshColliders() {
    for (Collider2D* c : Owner().GetComponents<Collider2D>()) {
        if (c->world_) c->Refresh();
    }
}

void RigidBody2D::ApplySettings() {
    if (!body_) return;
    if (Get(body_)->GetGravityScale() != gravityScale) Get(body_)->SetGravityScale(gravityScale);
    if (appliedMass_ != mass || appliedInertia_ != inertia) ApplyMass();
}

void RigidBody2D::ApplyMass() {
    appliedMass_ = mass;
    appliedInertia_ = inertia;
    if (!body_ || Get(body_)->GetType() != b2_dynamicBody) return;
    // The shapes at unit density give the centre and the spread; `mass` scales them.
    b2MassData area{0.0f, b2Vec2_zero, 0.0f};
    for (const b2Fixture* f = Get(body_)->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData m;
        f->GetMassData(&m);
        area.mass += m.mass;
        area.center += m.mass * m.center;
        area.I += m.I;  // about the body's origin
    }
    float total = mass > 0.0f ? mass : b2_epsilon;
    b2MassData data;
    data.mass = total;
    if (area.mass > b2_epsilon) {
        data.center = (1.0f / area.mass) * area.center;
        data.I = area.I * (total / area.mass);
    } else {
        constexpr float kDiscRadius = 0.5f;
        data.center = b2Vec2_zero;
        data.I = 0.5f * total * kDiscRadius * kDiscRadius;
    }
    if (inertia > 0.0f) {
        // b2MassData's I is about the body's origin.
        data.I = inertia + total * b2Dot(data.center, data.center);
    }
    Get(body_)->SetMassData(&data);
}

void RigidBody2D::FollowTransform() {
    if (!body_) return;
    TransformStamp now = TransformStamp::Of(GetTransform(), stamp_);  // worked out once
    if (!stamp_.Matches(now)) {
        stamp_ = now;
        placement_ = PlacementAt(stamp_.position, stamp_.angle * kDegToRad);
    }
    // Moving a body in Box2D re-files its shapes in the broadphase; a body that only follows its
    // transform is met by nothing there while no body that moves itself is solid, so it waits.
    if (Get(body_)->GetType() == b2_dynamicBody || MovesItself()) Place();
}

void RigidBody2D::Place() {
    if (!body_ || !placement_.pending) return;
    placement_.pending = false;
    Get(body_)->SetTransform(ToB2(stamp_.position), stamp_.angle * kDegToRad);
}

bool RigidBody2D::MovesItself() const {
    if (!body_ || !Get(body_)->IsEnabled()) return false;
    switch (Get(body_)->GetType()) {
        case b2_dynamicBody:
            return true;
        case b2_kinematicBody:
            return Get(body_)->GetLinearVelocity().LengthSquared() > 0.0f ||
                   Get(body_)->GetAngularVelocity() != 0.0f;
        default:
            return false;
    }
}

void RigidBody2D::WriteBack() {
    Transform& t = GetTransform();
    b2Vec2 p = Get(body_)->GetPosition();
    Vector3 position = t.Position();
    t.SetPosition({p.x, p.y, position.z});
    Vector2 tilt = t.EulerAnglesXY();
    t.SetEulerAngles({tilt.x, tilt.y, Get(body_)->GetAngle() * kRadToDeg});
    // What the transform reads back (a parent's placement rounds), so that only a real change
    // of the transform moves the body next step.
    stamp_ = TransformStamp::Of(t, stamp_);
}

void RigidBody2D::AddForce(Vector2 value, ForceMode2D mode) {
    if (!body_) return;
    Prepare();
    if (mode == ForceMode2D::Impulse) {
        Get(body_)->ApplyLinearImpulseToCenter(ToB2(value), true);
    } else {
        Get(body_)->ApplyForceToCenter(ToB2(value), true);
    }
}

void RigidBody2D::AddForceAtPosition(Vector2 value, Vector2 worldPoint, ForceMode2D mode) {
    if (!body_) return;
    Prepare();
    if (mode == ForceMode2D::Impulse) {
        Get(body_)->ApplyLinearImpulse(ToB2(value), ToB2(worldPoint), true);
    } else {
        Get(body_)->ApplyForce(ToB2(value), ToB2(worldPoint), true);
    }
}

void RigidBody2D::AddTorque(float value, ForceMode2D mode) {
    if (!body_) return;
    Prepare();
    if (mode == ForceMode2D::Impulse) {
        Get(body_)->ApplyAngularImpulse(value, true);
    } else {
        Get(body_)->ApplyTorque(value, true);
    }
}

Vector2 RigidBody2D::Velocity() const { return body_ ? FromB2(Get(body_)->GetLinearVelocity()) : velocity_; }

void RigidBody2D::SetVelocity(Vector2 velocity) {
    velocity_ = velocity;
    if (body_) Get(body_)->SetLinearVelocity(ToB2(velocity));
}

float RigidBody2D::AngularVelocity() const {
    return body_ ? Get(body_)->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) Get(body_)->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

}  // namespace engine
