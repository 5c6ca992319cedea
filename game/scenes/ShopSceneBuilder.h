#pragma once
#include <vector>

#include "engine/core/Ref.h"

#include "game/content/KnifeData.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace VarnelGames {

// The knife shop, built from the knives data: the entry templates of the knives (made once at
// start-up, they outlive scene loads: the run reads the chosen knife's picture from them), the
// service that holds them in the game scene, and the shop's own scene "Character".
struct ShopSceneBuilder {
    // One shop entry per knife, in the data's order: a background and a button, the knife's
    // CharacterInfo, and the knife's picture as the first child.
    static std::vector<engine::Ref<engine::SceneObject>> CreateEntryTemplates(engine::Engine& engine,
                                                                              const KnifeData& knives);
    // The CharacterManager of the game scene, holding `entries`.
    static void AddCharacterManager(engine::Engine& engine,
                                    const std::vector<engine::Ref<engine::SceneObject>>& entries);
    // Fills a freshly made scene "Character": a title, the balance, the viewed knife large in
    // its frame with its price, the Unlock, Select and Back buttons, the grid of knives in a
    // scroll view, the purchase burst, and the controller.
    static void BuildCharacterScene(engine::Engine& engine);
};

}  // namespace VarnelGames
