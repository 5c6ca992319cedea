/*
 * Registers the gameplay scene under its name; building it creates the state and run managers and
 * passes the run its stage lists.
 */
#include "game/content/GameSetup.h"

#include "game/run/GameManager.h"
#include "game/services/StateManager.h"

namespace VarnelGames {

void InstallGame(engine::Engine& engine, const GameContent& content) {
    engine.Overrides().RegisterType<GameManager>();
    // Captured by reference: content must outlive every build of this scene.
    engine.RegisterScene(kGameplayScene, [&content](engine::Engine& e) { BuildGameplayScene(e, content); });
}

void BuildGameplayScene(engine::Engine& engine, const GameContent& content) {
    engine.CreateObject("StateManager").AddComponent<StateManager>();

    GameManager& run = engine.CreateObject("GameManager").AddComponent<GameManager>();
    // Set only after AddComponent returns, so code running during it cannot see these lists.
    run.listSavedState = content.stages.savedStates;
    run.listNormalStateConfig = content.stages.normal;
    run.listBossStateConfig = content.stages.bosses;
}

}  // namespace VarnelGames
