#include "engine/physics/CircleCollider2D.h"

namespace engine {

ColliderGeometry CircleCollider2D::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Circle;
    g.offset = offset;
    g.radius = radius;
    return g;
}

}  // namespace engine
