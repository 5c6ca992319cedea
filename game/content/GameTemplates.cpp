#include "game/content/GameTemplates.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"

#include "game/content/Layout.h"
#include "game/playfield/DynamicKnifeController.h"

namespace VarnelGames {

namespace {

using engine::ParticleShape;
using engine::ParticleSystem;

ParticleSystem& MakeEffect(engine::Engine& engine, const char* name, int seed) {
    engine::SceneObject& o = engine.CreateTemplate(name);
    auto& p = o.AddComponent<ParticleSystem>();
    p.sortingOrder = Layout::kEffectOrder;
    p.randomSeed = seed;
    return p;
}

// Chips of light wood thrown out of the target where the knife went in. The burst is played
// turned half a turn about x, so its cone, up here, opens downward: out of the rim's lowest
// point, towards the thrower, falling as it goes.
void MakeHitBurst(engine::Engine& engine, GameTemplates& t) {
    ParticleSystem& p = MakeEffect(engine, "HitTargetParticle", 11);
    p.burstCount = 14;
    p.startLifetimeMultiplier = 0.5f;
    p.startLifetimeMin = 0.5f;
    p.shape = ParticleShape::Cone;
    p.coneAngle = 110.0f;
    p.shapeRadius = 0.15f;
    p.startSpeedMin = 3.0f;
    p.startSpeedMax = 7.0f;
    p.startSizeMin = 0.08f;
    p.startSizeMax = 0.18f;
    p.endSizeScale = 0.4f;
    p.gravityModifier = 1.5f;
    p.startRotationMax = 360.0f;
    p.angularSpeedMin = -540.0f;
    p.angularSpeedMax = 540.0f;
    p.startColor = {0.93f, 0.78f, 0.52f, 1.0f};
    p.endColor = {0.63f, 0.43f, 0.22f, 0.0f};
    t.hitTargetParticle = &p.Owner();
}

// Gold flakes all around a reward coin at the top of its flight.
void MakeCoinBurst(engine::Engine& engine, GameTemplates& t) {
    ParticleSystem& p = MakeEffect(engine, "CoinExplodeParticle", 23);
    p.burstCount = 16;
    p.startLifetimeMultiplier = 0.6f;
    p.startLifetimeMin = 0.6f;
    p.shape = ParticleShape::Circle;
    p.shapeRadius = 0.2f;
    p.startSpeedMin = 2.0f;
    p.startSpeedMax = 5.0f;
    p.startSizeMin = 0.1f;
    p.startSizeMax = 0.2f;
    p.endSizeScale = 0.5f;
    p.gravityModifier = 0.5f;
    p.startRotationMax = 90.0f;
    p.startColor = {1.0f, 0.84f, 0.2f, 1.0f};
    p.endColor = {1.0f, 0.6f, 0.1f, 0.0f};
    t.coinExplodeParticle = &p.Owner();
}

// A beaten boss target bursts into embers that cover the whole target, then fade.
void MakeBossExplosion(engine::Engine& engine, GameTemplates& t) {
    ParticleSystem& p = MakeEffect(engine, "BossExplodeParticle", 37);
    p.burstCount = 60;
    p.startLifetimeMultiplier = 1.2f;
    p.startLifetimeMin = 0.4f;
    p.shape = ParticleShape::Circle;
    p.shapeRadius = 0.8f;
    p.startSpeedMin = 3.0f;
    p.startSpeedMax = 10.0f;
    p.startSizeMin = 0.15f;
    p.startSizeMax = 0.45f;
    p.endSizeScale = 0.2f;
    p.gravityModifier = 0.6f;
    p.startRotationMax = 360.0f;
    p.angularSpeedMin = -360.0f;
    p.angularSpeedMax = 360.0f;
    p.startColor = {1.0f, 0.9f, 0.5f, 1.0f};
    p.endColor = {0.8f, 0.15f, 0.05f, 0.0f};
    t.bossExplodeParticle = &p.Owner();
}

}  // namespace

GameTemplates GameTemplates::Create(engine::Engine& engine) {
    GameTemplates t;
    engine::SceneObject& knife = engine.CreateTemplate("Knife");
    knife.SetTag("Finish");
    knife.AddComponent<engine::SpriteRenderer>(engine::Sprite("knife", Layout::kKnifeSize),
                                               Layout::kKnifeOrder);
    knife.AddComponent<engine::BoxCollider2D>().size = Layout::kKnifeSize;
    auto& body = knife.AddComponent<engine::RigidBody2D>();
    body.SetBodyType(engine::BodyType::Kinematic);  // carried and flown by setting its position
    // A solid blade: it keeps turning like one when its collider is off as it drops away.
    const engine::Vector2 size = Layout::kKnifeSize;
    body.inertia = body.mass * (size.x * size.x + size.y * size.y) / 12.0f;
    knife.AddComponent<DynamicKnifeController>();
    t.dynamicKnife = &knife;
    MakeHitBurst(engine, t);
    MakeCoinBurst(engine, t);
    MakeBossExplosion(engine, t);
    return t;
}

}  // namespace VarnelGames
