#pragma once
#include <bit>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

namespace engine {

// Where a body and its object's transform last agreed, in the plane: world position and the
// angle about z in degrees (normalised, as the transform reads it). A body is moved to its
// transform only when the transform no longer reads this, so untouched bodies are left alone.
struct TransformStamp {
    Vector2 position;
    float angle = 0.0f;
    float turned = 0.0f;  // the angle before it was normalised
    bool valid = false;

    static TransformStamp Of(const Transform& t) {
        const float z = t.WorldAngleZ();
        return {t.Position().XY(), Transform::NormalizeAngle(z), z, true};
    }
    // Of(t), taking `last`'s normalised angle when it came from the same turn to the bit: a
    // tumbling piece's angle is many turns round, and normalising it is a division each step.
    static TransformStamp Of(const Transform& t, const TransformStamp& last) {
        const float z = t.WorldAngleZ();
        const bool same = last.valid && std::bit_cast<uint32_t>(z) == std::bit_cast<uint32_t>(last.turned);
        return {t.Position().XY(), same ? last.angle : Transform::NormalizeAngle(z), z, true};
    }
    bool Matches(const TransformStamp& now) const {
        return valid && now.position == position && now.angle == angle;
    }
};

}  // namespace engine
