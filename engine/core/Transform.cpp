#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;

Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * kDegToRad;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Undoing a scale of zero has no answer; giving 0 keeps infinities and NaN out of the stored
// placement.
float SafeDivide(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }
}  // namespace

float Transform::NormalizeAngle(float degrees) {
    // What fmod gives back untouched (it is exact): most angles, and the unused two of three.
    if (degrees >= 0.0f && degrees < 360.0f) return degrees;
    // A spinning target is seldom more than a turn either way from it: within two turns fmod's
    // remainder is a single subtraction of a turn, and that subtraction is exact (the two are
    // within a factor of two of each other), so it gives fmod's own bits without its division (a
    // remainder of zero keeps the angle's sign, as fmod's does).
    const float size = std::fabs(degrees);
    float a = size < 360.0f   ? degrees
              : size < 720.0f ? std::copysign(degrees - std::copysign(360.0f, degrees), degrees)
                              : std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;  // fmod of a tiny negative number can round up to 360
    return a;
}

Vector3 Transform::LocalEulerAngles() const {
    return {NormalizeAngle(localAngles_.x), NormalizeAngle(localAngles_.y), NormalizeAngle(localAngles_.z)};
}

// Left unnormalised, since Rotate accepts any angle. The sum runs from this transform upwards
// exactly as in EulerAngles, because float addition depends on order and WorldAngle has to match
// that z to the bit.
float Transform::WorldAngleZ() const {
    float a = localAngles_.z;
    for (const Transform* p = parent_; p; p = p->parent_) a += p->localAngles_.z;
    return a;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate for a child turned under
// an unevenly scaled parent.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    }
    return s;
}

// With scale 2, angle 90 and position (5, 0), the local point (1, 0) becomes (2, 0), then (0, 2),
// then (5, 2) in the parent's space.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    Vector2 turned = Rotate(scaled, localAngles_.z);
    Vector3 inParent{localPosition_.x + turned.x, localPosition_.y + turned.y,
                     localPosition_.z + local.z * localScale_.z};
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// The recursion comes first, so the outermost ancestor is undone before the nearer ones. An axis
// with zero scale comes back as 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector2 offset{inParent.x - localPosition_.x, inParent.y - localPosition_.y};
    Vector2 unturned = Rotate(offset, -localAngles_.z);
    return {SafeDivide(unturned.x, localScale_.x), SafeDivide(unturned.y, localScale_.y),
            SafeDivide(inParent.z - localPosition_.z, localScale_.z)};
}

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    Store(localPosition_, parent_ ? parent_->InverseTransformPoint(world) : world);
}

Vector3 Transform::EulerAngles() const {
    Vector3 a = localAngles_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        a = {a.x + p->localAngles_.x, a.y + p->localAngles_.y, a.z + p->localAngles_.z};
    }
    return {NormalizeAngle(a.x), NormalizeAngle(a.y), NormalizeAngle(a.z)};
}

Vector2 Transform::EulerAnglesXY() const {
    Vector2 a{localAngles_.x, localAngles_.y};
    for (const Transform* p = parent_; p; p = p->parent_)
        a = {a.x + p->localAngles_.x, a.y + p->localAngles_.y};
    return {NormalizeAngle(a.x), NormalizeAngle(a.y)};
}

void Transform::SetEulerAngles(Vector3 world) {
    Vector3 parentAngles;
    for (const Transform* p = parent_; p; p = p->parent_) {
        parentAngles = {parentAngles.x + p->localAngles_.x, parentAngles.y + p->localAngles_.y,
                        parentAngles.z + p->localAngles_.z};
    }
    // Stored without normalising: world 10 under a parent at 350 stores -340, which reads back
    // locally as 20.
    Store(localAngles_, {world.x - parentAngles.x, world.y - parentAngles.y, world.z - parentAngles.z});
}

Vector2 Transform::Up() const { return Rotate(Vector2::Up(), WorldAngleZ()); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Both trees changed: the one it left and the one it now tops.
    SceneObject::TreeChangedAt(parent_->Owner());
    parent_ = nullptr;
    Changed();
    SceneObject::TreeChangedAt(*owner_);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // a cycle would make the tree a loop
    bool wasActive = owner_->ActiveInHierarchy();
    Vector3 worldPos = Position();
    Vector3 worldAngles{localAngles_.x, localAngles_.y, localAngles_.z};
    for (const Transform* p = parent_; p; p = p->parent_) {
        worldAngles = {worldAngles.x + p->localAngles_.x, worldAngles.y + p->localAngles_.y,
                       worldAngles.z + p->localAngles_.z};
    }
    Vector3 worldScale = LossyScale();
    Detach();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        Changed();
        SceneObject::TreeChangedAt(*owner_);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetEulerAngles(worldAngles);
        Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3{1, 1, 1};
        Store(localScale_, {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                            SafeDivide(worldScale.z, parentScale.z)});
    }
    owner_->OnParentChanged(wasActive);
}

}  // namespace engine
