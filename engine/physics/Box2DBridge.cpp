#include "physics/Box2DBridge.h"

#include <box2d/b2_distance.h>
#include <box2d/b2_timer.h>

// Box2D times each part of every step for b2World::GetProfile, which the engine never reads, and
// its timer reads the system clock each time: about nine readings a step, more than the rest of
// a step with a few falling pieces costs. Box2D calls its timer through the dynamic linker, so
// these definitions in the program take its place: a timer that reads no clock and says that
// no time has passed (GetProfile reads zeros). They live in this file, which every program with
// physics links, so that the linker always takes them.
// The start is never read, so it is never set (its fields differ from system to system).
b2Timer::b2Timer() {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace engine::box2d_bridge {

bool ShapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb) {
    b2DistanceInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    // A circle's radius is the shape itself, so only circles keep theirs.
    if (a.GetType() != b2Shape::e_circle) input.proxyA.m_radius = 0.0f;
    if (b.GetType() != b2Shape::e_circle) input.proxyB.m_radius = 0.0f;
    input.transformA = xa;
    input.transformB = xb;
    input.useRadii = true;
    b2SimplexCache cache;
    // A zero count starts the query without a remembered simplex.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance < 10.0f * b2_epsilon;
}

}  // namespace engine::box2d_bridge
