#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A disc of `radius` round the collider's offset. A scaled object scales the radius by the larger
// of its x and y scales: a circle stays a circle.
class CircleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;

    ColliderGeometry Geometry() const override;
    bool GeometryMatches(const ColliderGeometry& built) const override;
};

}  // namespace engine
