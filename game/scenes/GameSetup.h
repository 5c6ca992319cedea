#pragma once
#include <memory>

#include "game/content/GameContent.h"
#include "game/scenes/GameTemplates.h"
#include "game/sound/SoundSupply.h"

namespace engine {
class Engine;
}

namespace VarnelGames {

// The names of the game's two scenes; "Gameplay" is the first.
inline constexpr const char* kGameplayScene = "Gameplay";
inline constexpr const char* kCharacterScene = "Character";

// Registers the game's scenes and the component types whose settings the command line may
// override. The content must outlive the engine. The sounds are synthesised here, unless a
// supply is given (a window's, which makes them once its first frame is shown).
void InstallGame(engine::Engine& engine, const GameContent& content,
                 std::shared_ptr<SoundSupply> sounds = {});

// Fills a freshly made scene "Gameplay": the long-lived services first, then the run controller,
// so that the services' Start runs before the first stage set-up.
void BuildGameplayScene(engine::Engine& engine, const GameContent& content, const GameTemplates& templates,
                        const std::shared_ptr<SoundSupply>& sounds);

}  // namespace VarnelGames
