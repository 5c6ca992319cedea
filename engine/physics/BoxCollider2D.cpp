/*
 * Describes the box by its unscaled settings and tells whether built geometry still equals them,
 * with the unused radius and points at their defaults.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

ColliderGeometry BoxCollider2D::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.offset = offset;
    g.size = size;
    return g;
}

bool BoxCollider2D::GeometryMatches(const ColliderGeometry& built) const {
    return built.kind == ColliderGeometry::Kind::Box && built.offset == offset && built.size == size &&
           built.radius == 0.0f && built.points.empty();
}

}  // namespace engine
