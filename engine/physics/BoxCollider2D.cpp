#include "engine/physics/BoxCollider2D.h"

namespace engine {

ColliderGeometry BoxCollider2D::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.offset = offset;
    g.size = size;
    return g;
}

}  // namespace engine
