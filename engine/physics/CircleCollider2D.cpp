/*
 * Describes the disc by offset and unscaled radius, and compares built geometry with them exactly;
 * size and points must read as a fresh geometry has them.
 */
#include "engine/physics/CircleCollider2D.h"

namespace engine {

ColliderGeometry CircleCollider2D::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Circle;
    g.offset = offset;
    g.radius = radius;
    return g;
}

bool CircleCollider2D::GeometryMatches(const ColliderGeometry& built) const {
    return built.kind == ColliderGeometry::Kind::Circle && built.offset == offset && built.radius == radius &&
           built.size == Vector2{} && built.points.empty();
}

}  // namespace engine
