#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace VarnelGames {

// The object templates of the game, made once and kept across scene loads (a change to one,
// such as the chosen knife's picture, shows in every copy made afterwards).
struct GameTemplates {
    engine::Ref<engine::SceneObject> dynamicKnife;
    // --- objects on the target and reward coins ---
    engine::Ref<engine::SceneObject> coin;
    engine::Ref<engine::SceneObject> staticKnife;
    engine::Ref<engine::SceneObject> obstacle;

    static GameTemplates Create(engine::Engine& engine);
};

}  // namespace VarnelGames
