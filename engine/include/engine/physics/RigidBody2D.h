#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/Placement.h"
#include "engine/physics/TransformStamp.h"

namespace engine {

class PhysicsWorld;

// Dynamic bodies move under gravity, impulses and contacts and write their placement to their
// transforms; kinematic and static ones follow their transforms (the game moves them by setting
// positions), except that a kinematic body given a velocity moves by it and writes back like a
// dynamic one. Only dynamic bodies answer impulses.
enum class BodyType { Dynamic, Kinematic, Static };

// Impulse: an instant change of momentum (N·s; for a turn, kg·m²/s). Force: a push spread over
// the next fixed step (N; for a turn, N·m).
enum class ForceMode2D { Impulse, Force };

// Makes its object a body of the 2D physics. Colliders on the same object are its shapes; their
// area spreads the body's `mass` (a body without an area of its own weighs `mass` as a disc of
// radius 0.5 centred on its object). A positive `inertia` fixes the body's resistance to turning
// instead, whatever shapes it has at the moment: a body whose collider is switched off (a knife
// that drops away) keeps turning like itself, not like a small disc. Settings are plain values, copied with
// templates, and take effect at the next step when changed directly. Without a PhysicsWorld the body is plain
// data: its settings and set velocities read back, nothing moves.
class RigidBody2D : public Component {
    ENGINE_COMPONENT(RigidBody2D)
public:
    float mass = 1.0f;
    // About the centre of mass, kg·m²; 0 takes it from the shapes.
    float inertia = 0.0f;
    float gravityScale = 1.0f;

    RigidBody2D() = default;
    // A copy has the settings, not the motion: it starts at rest in a body of its own.
    RigidBody2D(const RigidBody2D& other)
        : Component(other),
          mass(other.mass),
          inertia(other.inertia),
          gravityScale(other.gravityScale),
          type_(other.type_) {}
    ~RigidBody2D() override;

    BodyType GetBodyType() const { return type_; }
    // At any time: static to dynamic starts falling from where the transform is now; dynamic to
    // static or kinematic stops the body.
    void SetBodyType(BodyType type);

    // At the centre of mass.
    void AddForce(Vector2 value, ForceMode2D mode = ForceMode2D::Impulse);
    // At a point in the world: pushes and, off the centre of mass, turns.
    void AddForceAtPosition(Vector2 value, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Impulse);
    // Positive turns counter-clockwise.
    void AddTorque(float value, ForceMode2D mode = ForceMode2D::Impulse);

    // World units per second.
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise, like the transform's angles.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnActiveChanged(bool activeAndEnabled) override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    // Shapes, mass and placement up to date before an impulse reads the centre of mass.
    void Prepare();
    void RefreshColliders();
    void ApplySettings();
    void ApplyMass();
    // Notes where the transform now stands. A body that moves itself is moved there at once;
    // one that only follows is moved when Place() is called (rays and overlaps read placement_).
    void FollowTransform();
    // Moves the body to its noted placement, if it is not there yet.
    void Place();
    // Moved by the step rather than by its transform: dynamic, or kinematic with a velocity.
    bool MovesItself() const;
    void WriteBack();
    void Forget();

    BodyType type_ = BodyType::Dynamic;
    Vector2 velocity_;              // without a world
    float angularVelocity_ = 0.0f;  // without a world, degrees per second
    PhysicsWorld* world_ = nullptr;
    detail::BodyHandle body_;
    uint64_t serial_ = 0;
    float appliedMass_ = 0.0f;
    float appliedInertia_ = 0.0f;
    TransformStamp stamp_;
    detail::Placement placement_;
};

}  // namespace engine
