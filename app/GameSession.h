#pragma once
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Folders.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderTarget.h"

#include "game/content/GameContent.h"

#include "app/RunOptions.h"

namespace engine {
class Renderer2D;
}

namespace whirlwood {

// Everything a run of the game needs, in the order it is made: the content (checked), the
// data folders, the preference store, the engine with physics and drawing, and the game's
// scenes with the command line's overrides. Shared by the window and the headless run.
class GameSession {
public:
    // Empty, with the process exit code, when the run cannot start: 2 bad command line,
    // 3 bad content, 4 the data folder cannot be made or written. One line is on stderr then.
    static std::unique_ptr<GameSession> Open(const RunOptions& options, engine::RenderTarget target,
                                             engine::Clock clock, int& exitCode);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Engine& Engine() { return *engine_; }
    engine::PreferenceStore& Prefs() { return *prefs_; }
    engine::Renderer2D& Renderer() { return *renderer_; }
    const engine::Folders& Folders() const { return *folders_; }

    // Loads the first scene.
    void Begin();

private:
    GameSession() = default;

    std::unique_ptr<VarnelGames::GameContent> content_;
    std::unique_ptr<engine::Folders> folders_;
    std::unique_ptr<engine::Clock> clock_;
    std::unique_ptr<engine::PreferenceStore> prefs_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Renderer2D* renderer_ = nullptr;
};

}  // namespace whirlwood
