#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// An upright rectangle of `size`, centred on the collider's offset, turning with its object.
class BoxCollider2D : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
public:
    Vector2 size{1.0f, 1.0f};

    ColliderGeometry Geometry() const override;
    bool GeometryMatches(const ColliderGeometry& built) const override;
};

}  // namespace engine
