#pragma once
#include "engine/math/Vector2.h"

namespace engine::detail {

// Where a body that follows its transform stands, while the physics library has not been told
// yet: its position and angle, and the sine and cosine of the angle worked out (only once a ray
// or an overlap comes near enough to need them) exactly as the library would when moved there.
// Rays and trigger overlaps read it instead of the library's body.
struct Placement {
    Vector2 position;
    float radians = 0.0f;
    float sin = 0.0f;
    float cos = 1.0f;
    bool turned = false;   // sin and cos are worked out
    bool pending = false;  // the library's body still stands where it was last moved
};

}  // namespace engine::detail
