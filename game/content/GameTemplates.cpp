#include "game/content/GameTemplates.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"

#include "game/content/Layout.h"
#include "game/playfield/DynamicKnifeController.h"

namespace VarnelGames {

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
    return t;
}

}  // namespace VarnelGames
