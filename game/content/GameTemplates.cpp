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
    knife.AddComponent<DynamicKnifeController>();
    t.dynamicKnife = &knife;
    return t;
}

}  // namespace VarnelGames
