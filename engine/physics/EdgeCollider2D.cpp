/*
 * Describes the line by its offset and points, and compares built points in order and exactly, so
 * moving or reordering one counts as a change.
 */
#include "engine/physics/EdgeCollider2D.h"

namespace engine {

ColliderGeometry EdgeCollider2D::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Edge;
    g.offset = offset;
    g.points = points;
    return g;
}

bool EdgeCollider2D::GeometryMatches(const ColliderGeometry& built) const {
    return built.kind == ColliderGeometry::Kind::Edge && built.offset == offset && built.points == points &&
           built.size == Vector2{} && built.radius == 0.0f;
}

}  // namespace engine
