#pragma once
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/particles/ParticleSystem.h"

namespace VarnelGames {

// How one of the game's particle bursts looks and moves, written as its numbers alone; AddTo
// makes it the particle system of an object. A field a look leaves out keeps the particle
// system's own default, which the defaults here repeat.
struct BurstLook {
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
    };

    int burstCount = 10;
    float startLifetimeMultiplier = 1.0f;  // the longest a particle lives, in seconds
    float startLifetimeMin = 1.0f;         // the shortest, as a share of the longest
    engine::ParticleShape shape = engine::ParticleShape::Circle;
    float shapeRadius = 0.0f;
    float coneAngle = 30.0f;         // degrees, the whole opening of a cone
    Range startSpeed{1.0f, 1.0f};    // world units per second
    Range startSize{0.1f, 0.1f};     // world units across
    float endSizeScale = 1.0f;       // size at the end of a life, against the start size
    float gravityModifier = 0.0f;    // 1 falls at ParticleSystem::kGravity
    float startRotationMax = 0.0f;   // degrees, drawn from 0
    Range angularSpeed{0.0f, 0.0f};  // degrees per second
    engine::Color startColor = engine::Color::White();
    engine::Color endColor = engine::Color::White();

    // A particle system on object with this look, its draws seeded from seed.
    engine::ParticleSystem& AddTo(engine::SceneObject& object, int seed) const;
};

}  // namespace VarnelGames
