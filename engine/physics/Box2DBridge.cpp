#include "physics/Box2DBridge.h"

#include <box2d/b2_distance.h>

namespace engine::box2d_bridge {

bool ShapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb) {
    b2DistanceInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    if (a.GetType() != b2Shape::e_circle) input.proxyA.m_radius = 0.0f;
    if (b.GetType() != b2Shape::e_circle) input.proxyB.m_radius = 0.0f;
    input.transformA = xa;
    input.transformB = xb;
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance < 10.0f * b2_epsilon;
}

}  // namespace engine::box2d_bridge
