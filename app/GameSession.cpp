#include "app/GameSession.h"

#include <iostream>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer2D.h"

#include "game/content/GameSetup.h"
#include "game/run/GameManager.h"

namespace whirlwood {

std::unique_ptr<GameSession> GameSession::Open(const RunOptions& options, engine::RenderTarget target,
                                               engine::Clock clock, int& exitCode) {
    std::unique_ptr<GameSession> s(new GameSession());
    std::string error;
    auto dataFolder = options.contentDir ? std::filesystem::path(*options.contentDir)
                                         : VarnelGames::GameContent::DefaultDataFolder();
    auto content = VarnelGames::GameContent::Load(dataFolder, error);
    if (!content) {
        std::cerr << error << '\n';
        exitCode = 3;
        return nullptr;
    }
    s->content_ = std::make_unique<VarnelGames::GameContent>(std::move(*content));

    std::optional<std::filesystem::path> dataDir;
    if (options.dataDir) dataDir = *options.dataDir;
    s->folders_ = std::make_unique<engine::Folders>(engine::Folders::Resolve(dataDir));
    if (!s->folders_->Ensure(error)) {
        std::cerr << "whirlwood: " << error << '\n';
        exitCode = 4;
        return nullptr;
    }
    if (!target.Valid()) {
        std::cerr << "whirlwood: cannot draw: " << target.Error() << '\n';
        exitCode = 1;
        return nullptr;
    }

    s->clock_ = std::make_unique<engine::Clock>(clock);
    s->prefs_ = std::make_unique<engine::PreferenceStore>(s->folders_->DataFolder() / "preferences.txt");
    s->prefs_->Load();
    s->engine_ = std::make_unique<engine::Engine>();
    engine::Engine& e = *s->engine_;
    s->prefs_->SetOnSaved([&e] { e.Emit("save"); });
    engine::Platform::Install(*s->prefs_, *s->clock_, *s->folders_);
    e.AddModule(std::make_unique<engine::ClockFeed>(*s->clock_));
    e.AddModule(std::make_unique<engine::PhysicsWorld>());
    s->renderer_ = &engine::Renderer2D::Install(e, std::move(target));
    engine::Random::Shared().InitState(options.seed);
    VarnelGames::GameManager::ResetProcessState();
    VarnelGames::InstallGame(e, *s->content_);
    for (const auto& assignment : options.sets) {
        if (auto problem = e.Overrides().Add(assignment)) {
            std::cerr << "whirlwood: " << *problem << '\n';
            exitCode = 2;
            return nullptr;
        }
    }
    e.SetSceneLoadedObserver([&e](const std::string& name) { e.Emit("scene", {{"name", name}}); });
    exitCode = 0;
    return s;
}

void GameSession::Begin() { engine_->LoadSceneNow(VarnelGames::kGameplayScene); }

GameSession::~GameSession() {
    engine_.reset();
    if (prefs_) engine::Platform::Uninstall();
}

}  // namespace whirlwood
