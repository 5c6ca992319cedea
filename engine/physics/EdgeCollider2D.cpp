#include "engine/physics/EdgeCollider2D.h"

namespace engine {

ColliderGeometry EdgeCollider2D::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Edge;
    g.offset = offset;
    g.points = points;
    return g;
}

}  // namespace engine
