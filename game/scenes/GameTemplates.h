#pragma once
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace VarnelGames {

// The object templates of the game, made once and kept across scene loads (a change to one,
// such as the chosen knife's picture, shows in every copy made afterwards).
struct GameTemplates {
    engine::Ref<engine::SceneObject> dynamicKnife;
    // Effects, each a particle system: the burst of a stuck knife, of a reward coin, and the
    // explosion of a beaten boss.
    engine::Ref<engine::SceneObject> hitTargetParticle;
    engine::Ref<engine::SceneObject> coinExplodeParticle;
    engine::Ref<engine::SceneObject> bossExplodeParticle;
    // --- objects on the target and reward coins ---
    engine::Ref<engine::SceneObject> coin;
    engine::Ref<engine::SceneObject> staticKnife;
    engine::Ref<engine::SceneObject> obstacle;
    // --- the heads-up display: one knife icon ---
    engine::Ref<engine::SceneObject> knifeIcon;

    static GameTemplates Create(engine::Engine& engine);
};

}  // namespace VarnelGames
