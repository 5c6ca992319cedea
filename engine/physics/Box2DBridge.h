#pragma once
// Internal to the physics adapter: the one header where engine values meet Box2D's. Only the
// adapter's .cpp files include it; no public header names a Box2D type.
#include <box2d/box2d.h>

#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/Placement.h"

namespace engine::detail {
// The world PhysicsWorld owns: Box2D's, under a name of the engine's.
struct PhysicsSpace : b2World {
    using b2World::b2World;
};
}  // namespace engine::detail

namespace engine::box2d_bridge {

inline detail::BodyHandle Hold(b2Body* body) { return detail::BodyHandle::Of(body); }
inline detail::ShapeHandle Hold(b2Fixture* fixture) { return detail::ShapeHandle::Of(fixture); }
inline b2Body* Get(detail::BodyHandle body) { return body.As<b2Body>(); }
inline b2Fixture* Get(detail::ShapeHandle fixture) { return fixture.As<b2Fixture>(); }

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;
// Below this a box side, a radius or a segment is no shape at all: Box2D cannot hold it.
inline constexpr float kSmallestExtent = b2_linearSlop;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// A placement for a body moved to `position` and `radians`; its turn is worked out when needed.
inline detail::Placement PlacementAt(Vector2 position, float radians) {
    return {position, radians, 0.0f, 1.0f, false, true};
}

// The placement as a transform, with the very arithmetic of b2Body::SetTransform, so that a ray
// met in it is met exactly as in the moved body.
inline b2Transform ToB2(detail::Placement& p) {
    if (!p.turned) {
        b2Rot q(p.radians);
        p.sin = q.s;
        p.cos = q.c;
        p.turned = true;
    }
    b2Transform xf;
    xf.p = ToB2(p.position);
    xf.q.s = p.sin;
    xf.q.c = p.cos;
    return xf;
}

// Whether two shapes share any point. Polygons and edges are judged without the thin skin Box2D
// keeps around them for contacts, so a trigger fires on the shapes as they are drawn.
bool ShapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb);

}  // namespace engine::box2d_bridge
