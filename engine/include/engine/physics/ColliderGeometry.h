#pragma once
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// A collider's shape as its settings describe it, in the object's own unscaled units. The
// physics builds its shapes from this and the object's scale, and rebuilds them whenever either
// no longer reads what they were built from.
struct ColliderGeometry {
    enum class Kind { Box, Circle, Edge };

    Kind kind = Kind::Box;
    Vector2 offset;
    Vector2 size;                 // Box
    float radius = 0.0f;          // Circle
    std::vector<Vector2> points;  // Edge: a line through the points in order

    bool operator==(const ColliderGeometry&) const = default;
};

}  // namespace engine
