#include "game/scenes/GameTemplates.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"

#include "game/playfield/CoinController.h"
#include "game/playfield/DynamicKnifeController.h"
#include "game/playfield/ObstacleController.h"
#include "game/playfield/StaticKnifeController.h"
#include "game/scenes/BurstLook.h"
#include "game/scenes/GameScreenBuilder.h"
#include "game/scenes/Layout.h"

namespace VarnelGames {

namespace {

using engine::ParticleShape;

// Chips of light wood thrown out of the target where the knife went in. The burst is played
// turned half a turn about x, so its cone, up here, opens downward: out of the rim's lowest
// point, towards the thrower, falling as it goes.
constexpr BurstLook kHitBurst{.burstCount = 14,
                              .startLifetimeMultiplier = 0.5f,
                              .startLifetimeMin = 0.5f,
                              .shape = ParticleShape::Cone,
                              .shapeRadius = 0.15f,
                              .coneAngle = 110.0f,
                              .startSpeed = {3.0f, 7.0f},
                              .startSize = {0.08f, 0.18f},
                              .endSizeScale = 0.4f,
                              .gravityModifier = 1.5f,
                              .startRotationMax = 360.0f,
                              .angularSpeed = {-540.0f, 540.0f},
                              .startColor = {0.93f, 0.78f, 0.52f, 1.0f},
                              .endColor = {0.63f, 0.43f, 0.22f, 0.0f}};

// Gold flakes all around a reward coin at the top of its flight.
constexpr BurstLook kCoinBurst{.burstCount = 16,
                               .startLifetimeMultiplier = 0.6f,
                               .startLifetimeMin = 0.6f,
                               .shape = ParticleShape::Circle,
                               .shapeRadius = 0.2f,
                               .startSpeed = {2.0f, 5.0f},
                               .startSize = {0.1f, 0.2f},
                               .endSizeScale = 0.5f,
                               .gravityModifier = 0.5f,
                               .startRotationMax = 90.0f,
                               .startColor = {1.0f, 0.84f, 0.2f, 1.0f},
                               .endColor = {1.0f, 0.6f, 0.1f, 0.0f}};

// A beaten boss target bursts into embers that cover the whole target, then fade.
constexpr BurstLook kBossExplosion{.burstCount = 60,
                                   .startLifetimeMultiplier = 1.2f,
                                   .startLifetimeMin = 0.4f,
                                   .shape = ParticleShape::Circle,
                                   .shapeRadius = 0.8f,
                                   .startSpeed = {3.0f, 10.0f},
                                   .startSize = {0.15f, 0.45f},
                                   .endSizeScale = 0.2f,
                                   .gravityModifier = 0.6f,
                                   .startRotationMax = 360.0f,
                                   .angularSpeed = {-360.0f, 360.0f},
                                   .startColor = {1.0f, 0.9f, 0.5f, 1.0f},
                                   .endColor = {0.8f, 0.15f, 0.05f, 0.0f}};

// An effect template: the burst drawn over the target, its pieces and knives.
engine::SceneObject& MakeEffect(engine::Engine& engine, const char* name, int seed, const BurstLook& look) {
    engine::SceneObject& o = engine.CreateTemplate(name);
    look.AddTo(o, seed).sortingOrder = Layout::kEffectOrder;
    return o;
}

using engine::Vector2;

// A solid box of the given size and mass: it turns like one whatever its collider does.
float BoxInertia(float mass, Vector2 size) { return mass * (size.x * size.x + size.y * size.y) / 12.0f; }

// A knife stuck in the wood, handle outward: the blade half is inside the disc, behind the wood.
engine::SceneObject& MakeStaticKnife(engine::Engine& engine) {
    engine::SceneObject& knife = engine.CreateTemplate("StaticKnife");
    knife.SetTag("Finish");
    knife.AddComponent<engine::SpriteRenderer>(engine::Sprite("knife_stuck", Layout::kKnifeSize),
                                               Layout::kKnifeOrder);
    knife.AddComponent<engine::BoxCollider2D>().size = Layout::kKnifeSize;
    auto& body = knife.AddComponent<engine::RigidBody2D>();
    body.SetBodyType(engine::BodyType::Static);  // it turns with the target until the stage ends
    body.inertia = BoxInertia(body.mass, Layout::kKnifeSize);
    knife.AddComponent<StaticKnifeController>();
    return knife;
}

// An apple or a stone resting on the rim; its outline is a ring of edges the rays meet.
engine::SceneObject& MakeObstacle(engine::Engine& engine) {
    engine::SceneObject& obstacle = engine.CreateTemplate("Obstacle");
    obstacle.SetTag("Finish");
    const Vector2 lift{0.0f, Layout::kObstacleLift};
    auto& sprite = obstacle.AddComponent<engine::SpriteRenderer>(
        engine::Sprite("apple", Layout::kObstacleSize), Layout::kRimObjectOrder);
    sprite.pivotOffset = lift;
    auto& edge = obstacle.AddComponent<engine::EdgeCollider2D>();
    edge.offset = lift;
    edge.points.clear();
    const float radius = Layout::kObstacleSize.x * 0.45f;
    constexpr int kCorners = 12;
    for (int i = 0; i <= kCorners; ++i) {
        const float a = 6.2831853f * static_cast<float>(i % kCorners) / kCorners;
        edge.points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    auto& body = obstacle.AddComponent<engine::RigidBody2D>();
    body.SetBodyType(engine::BodyType::Static);
    body.inertia = BoxInertia(body.mass, Layout::kObstacleSize);
    obstacle.AddComponent<ObstacleController>().pictures = {"apple", "stone"};
    return obstacle;
}

// A coin on the rim (or thrown up by a reward); its two halves wait inside it, inactive.
engine::SceneObject& MakeCoin(engine::Engine& engine) {
    engine::SceneObject& coin = engine.CreateTemplate("Coin");
    const Vector2 lift{0.0f, Layout::kCoinLift};
    auto& sprite = coin.AddComponent<engine::SpriteRenderer>(engine::Sprite("coin", Layout::kCoinSize),
                                                             Layout::kRimObjectOrder);
    sprite.pivotOffset = lift;
    auto& box = coin.AddComponent<engine::BoxCollider2D>();
    box.size = Layout::kCoinSize;
    box.offset = lift;
    box.isTrigger = true;  // the knife passes through it; the throw's rays do not see it
    auto& body = coin.AddComponent<engine::RigidBody2D>();
    body.SetBodyType(engine::BodyType::Static);
    body.mass = 2.5f;  // a reward throw of 20 to 40 peaks between the bottom third and the top
    body.inertia = BoxInertia(body.mass, Layout::kCoinSize);
    auto& control = coin.AddComponent<CoinController>();
    const float half = Layout::kCoinSize.x / 4.0f;
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        engine::SceneObject& piece = engine.CreateTemplate("CoinPiece" + std::to_string(i + 1));
        piece.GetTransform().SetParent(&coin.GetTransform(), false);
        piece.GetTransform().SetLocalPosition({side * half, Layout::kCoinLift, 0.0f});
        auto& r = piece.AddComponent<engine::SpriteRenderer>(
            engine::Sprite("coin_piece_" + std::to_string(i + 1), Layout::kCoinSize), Layout::kPieceOrder);
        r.pivotOffset = {-side * half, 0.0f};  // the picture is the whole coin's square
        auto& pieceBody = piece.AddComponent<engine::RigidBody2D>();
        pieceBody.SetBodyType(engine::BodyType::Dynamic);
        pieceBody.inertia = BoxInertia(pieceBody.mass, {half * 2.0f, Layout::kCoinSize.y});
        control.coinPieces.emplace_back(&pieceBody);
        piece.SetActive(false);
    }
    return coin;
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
    t.coin = &MakeCoin(engine);
    t.staticKnife = &MakeStaticKnife(engine);
    t.obstacle = &MakeObstacle(engine);
    t.knifeIcon = &GameScreenBuilder::MakeKnifeIconTemplate(engine);
    t.hitTargetParticle = &MakeEffect(engine, "HitTargetParticle", 11, kHitBurst);
    t.coinExplodeParticle = &MakeEffect(engine, "CoinExplodeParticle", 23, kCoinBurst);
    t.bossExplodeParticle = &MakeEffect(engine, "BossExplodeParticle", 37, kBossExplosion);
    return t;
}

}  // namespace VarnelGames
