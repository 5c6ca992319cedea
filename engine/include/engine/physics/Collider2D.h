#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/Placement.h"
#include "engine/physics/TransformStamp.h"

namespace engine {

class PhysicsWorld;
class RigidBody2D;

// A shape of its object in the 2D physics. Its settings are plain values, read back exactly as
// set; the physical shape is built from them and the object's lossy scale (x, y), and rebuilt at
// the next step or ray whenever the settings or the scale read otherwise than they did then.
//
// A collider moves with the RigidBody2D of its own object. Without one — also when only a parent
// has a body — it gets a static body of its own that follows the object's transform: bodies are
// never compounds of several objects. A trigger takes no part in collisions; it announces
// colliders that begin to overlap it (OnTriggerEnter on the behaviours of both objects). A
// disabled collider, or one on an inactive object, has no shape at all: no contacts, no rays,
// no overlaps.
class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vector2 offset;  // the shape's centre in the object's own space

    Collider2D() = default;
    // A copy has the settings, not the physics: it builds its own when its object goes live.
    Collider2D(const Collider2D& other)
        : Component(other), isTrigger(other.isTrigger), offset(other.offset) {}
    ~Collider2D() override;

    // The body this collider moves with, when its object has one.
    RigidBody2D* AttachedRigidbody() const;
    // Takes part in the physics now: it has a shape on an enabled body.
    bool IsSimulated() const;

    virtual ColliderGeometry Geometry() const = 0;
    // Geometry() == built, without making a copy: the check runs for every collider at every
    // step, and an edge's points would be copied each time.
    virtual bool GeometryMatches(const ColliderGeometry& built) const { return Geometry() == built; }

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnActiveChanged(bool activeAndEnabled) override;

private:
    friend class PhysicsWorld;
    friend class RigidBody2D;

    // Makes the shapes match the settings, scale and body they should have now.
    void Refresh();
    void Rebuild(bool activeAndEnabled);
    bool ScaleAsBuilt();
    // IsActiveAndEnabled(), from what the last Refresh read while no flag or parent changed.
    bool ActiveAndEnabledNow() const;
    void BuildFixtures(detail::BodyHandle body, const ColliderGeometry& geometry, Vector2 scale);
    // `reweigh`: the body's mass follows the shapes it has left; not when the body goes too.
    void DestroyFixtures(bool reweigh = true);
    void DestroyOwnBody();
    void Release();
    // The world is going away first: forget it without touching Box2D.
    void Forget();
    // Notes where the own body should stand; Place() moves it there (see RigidBody2D).
    void FollowTransform();
    void Place();

    PhysicsWorld* world_ = nullptr;
    uint64_t serial_ = 0;
    detail::BodyHandle ownBody_;  // when the object has no RigidBody2D
    detail::BodyHandle body_;     // the body the fixtures hang on
    std::vector<detail::ShapeHandle> fixtures_;
    bool built_ = false;
    ColliderGeometry builtGeometry_;
    Vector2 builtScale_;
    bool builtTrigger_ = false;
    TransformStamp stamp_;         // of the own body
    detail::Placement placement_;  // of the own body, while Box2D's waits
    // Where the collider's shapes stand when Box2D's body stands still: read for a body that
    // moves itself (PhysicsWorld::PlacementOf), refreshed from it each time.
    detail::Placement seen_;
    // How far from its body's origin any point of the built shapes lies, a little more: a ray or
    // a shape that passes farther from the origin cannot meet them.
    float reach_ = 0.0f;
    // The world's version and the activity at the last Refresh: while both read the same, the
    // body the shapes hang on is still the right one, and only the plain settings and the scale
    // need a look.
    uint64_t refreshedAt_ = 0;
    bool refreshedActive_ = false;
    uint64_t scaledAt_ = 0;  // Transform::Changes() when the scale last read as built
    // SceneObject's activity and tree change counts when refreshedActive_ was read.
    uint64_t activityAt_ = 0;
    uint64_t treeAt_ = 0;
};

}  // namespace engine
