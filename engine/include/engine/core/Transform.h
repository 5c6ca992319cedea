#pragma once
#include <atomic>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;

// Placement of a scene object: local position, rotation angles in degrees and scale, relative
// to its parent. The game plays in the x-y plane: only the angle about z turns children; the
// other two angles are kept as they are set. Angles are stored as given, so a turn may run past
// 360 or below 0, but are read back normalised to [0, 360).
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return *owner_; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { Store(localPosition_, p); }
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees) { Store(localAngles_, degrees); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { Store(localScale_, s); }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    // World rotation angles, normalised to [0, 360).
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 worldDegrees);
    Vector3 LossyScale() const;
    // EulerAngles().z alone, to the bit: the angle in the plane, for those that need no other.
    float WorldAngle() const { return NormalizeAngle(WorldAngleZ()); }
    // The same before it is normalised: the sum of the angles up the tree.
    float WorldAngleZ() const;
    // EulerAngles().x and .y, to the bit, for those that set z anew.
    Vector2 EulerAnglesXY() const;

    // World direction of the object's up axis.
    Vector2 Up() const;

    // Points and directions between world and this transform's local space.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* Parent() const { return parent_; }
    // Re-parents; with worldPositionStays the local values are adjusted against the new
    // parent's current placement so that the world placement is unchanged at this instant.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    bool IsChildOf(const Transform& ancestor) const;

    static float NormalizeAngle(float degrees);

    // Counts the changes of every transform of the process: a placement, a parent, a child's
    // place among its siblings. What is worked out from world placements (a body moved to its
    // object, a shape's scale) is still right while this reads what it read then. A set that
    // stores the very value already there is no change.
    static uint64_t Changes() { return changes_.load(std::memory_order_relaxed); }

private:
    friend class SceneObject;
    friend class Engine;
    void Detach();
    static void Changed() { changes_.fetch_add(1, std::memory_order_relaxed); }
    static bool SameBits(float a, float b) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    }
    static void Store(Vector3& field, Vector3 value) {
        // Bit for bit: -0 and 0, or two NaNs, are changes too.
        if (SameBits(field.x, value.x) && SameBits(field.y, value.y) && SameBits(field.z, value.z)) return;
        field = value;
        Changed();
    }

    inline static std::atomic<uint64_t> changes_{0};

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Vector3 localAngles_;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
