#pragma once
#include <optional>

#include "game/content/GameContent.h"
#include "game/scenes/GameTemplates.h"
#include "game/sound/SoundSynth.h"

namespace engine {
class Engine;
}

namespace VarnelGames {

// The names of the game's two scenes; "Gameplay" is the first.
inline constexpr const char* kGameplayScene = "Gameplay";
inline constexpr const char* kCharacterScene = "Character";

// Registers the game's scenes and the component types whose settings the command line may
// override. The content must outlive the engine. The sounds are synthesised here, unless their
// synthesis was started earlier (a window starts it before opening, so both happen at once); the
// clips not made by the time a scene is built are fetched as they are needed.
void InstallGame(engine::Engine& engine, const GameContent& content, std::optional<SoundJobs> sounds = {});

// Fills a freshly made scene "Gameplay": the long-lived services first, then the run controller,
// so that the services' Start runs before the first stage set-up.
void BuildGameplayScene(engine::Engine& engine, const GameContent& content, const GameTemplates& templates,
                        const SoundJobs& sounds);

}  // namespace VarnelGames
