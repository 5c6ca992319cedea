#pragma once
#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;

// The first collider a ray met: where, how far along the ray, and the surface's outward normal
// there. `fraction` is the share of the ray's length travelled (distance / cast distance).
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    float distance = 0.0f;
    Vector2 normal;
    float fraction = 0.0f;
};

}  // namespace engine
