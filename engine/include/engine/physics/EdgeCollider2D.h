#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A line of connected segments through `points` (in the object's own space, moved by the
// offset). It has no inside: it is met from either side, and never gives a body mass.
class EdgeCollider2D : public Collider2D {
    ENGINE_COMPONENT(EdgeCollider2D)
public:
    std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};

    ColliderGeometry Geometry() const override;
    bool GeometryMatches(const ColliderGeometry& built) const override;
};

}  // namespace engine
