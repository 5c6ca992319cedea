#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

namespace engine {

// Where a body and its object's transform last agreed, in the plane: world position and the
// angle about z in degrees (normalised, as the transform reads it). A body is moved to its
// transform only when the transform no longer reads this, so untouched bodies are left alone.
struct TransformStamp {
    Vector2 position;
    float angle = 0.0f;
    bool valid = false;

    static TransformStamp Of(const Transform& t) { return {t.Position().XY(), t.WorldAngle(), true}; }
    bool Matches(const TransformStamp& now) const {
        return valid && now.position == position && now.angle == angle;
    }
};

}  // namespace engine
