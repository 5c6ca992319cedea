#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// One particle of a burst, in world space: it stays where it was emitted however its system
// moves afterwards.
struct Particle {
    Vector2 position;           // world units
    Vector2 velocity;           // world units per second
    float age = 0.0f;           // seconds since it was emitted
    float lifetime = 1.0f;      // seconds it lives; it is gone once its age reaches this
    float size = 0.1f;          // world units across at birth
    float rotation = 0.0f;      // degrees counter-clockwise, as stored (read normalised)
    float angularSpeed = 0.0f;  // degrees per second

    bool operator==(const Particle&) const = default;
};

}  // namespace engine
