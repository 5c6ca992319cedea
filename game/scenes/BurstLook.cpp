/*
 * Turns a look into a live particle system: AddTo adds the component to the object and copies the
 * numbers across, with each Range split into its min and max field.
 */
#include "game/scenes/BurstLook.h"

namespace VarnelGames {

engine::ParticleSystem& BurstLook::AddTo(engine::SceneObject& object, int seed) const {
    // A field added to BurstLook has no effect until it is copied below.
    auto& p = object.AddComponent<engine::ParticleSystem>();
    p.randomSeed = seed;
    p.burstCount = burstCount;
    p.startLifetimeMultiplier = startLifetimeMultiplier;
    p.startLifetimeMin = startLifetimeMin;
    p.shape = shape;
    p.shapeRadius = shapeRadius;
    p.coneAngle = coneAngle;
    p.startSpeedMin = startSpeed.min;
    p.startSpeedMax = startSpeed.max;
    p.startSizeMin = startSize.min;
    p.startSizeMax = startSize.max;
    p.endSizeScale = endSizeScale;
    p.gravityModifier = gravityModifier;
    p.startRotationMax = startRotationMax;
    p.angularSpeedMin = angularSpeed.min;
    p.angularSpeedMax = angularSpeed.max;
    p.startColor = startColor;
    p.endColor = endColor;
    return p;
}

}  // namespace VarnelGames
