#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"

#include "game/content/GameContent.h"
#include "game/content/GameSetup.h"
#include "game/run/GameManager.h"

// The game headless with physics and no drawing, as a bot run without a trace sees it, on the
// real content or on the given stage records; the first scene is loaded and has run a frame.
class BenchGame {
public:
    explicit BenchGame(const std::string& stagesToml = "") {
        std::string error;
        folders.Ensure(error);
        if (stagesToml.empty()) {
            content = *VarnelGames::GameContent::Load(VarnelGames::GameContent::DefaultDataFolder(), error);
        } else {
            content.stages =
                std::get<VarnelGames::StageData>(VarnelGames::StageData::Parse(stagesToml, "bench"));
            content.artFolder = std::filesystem::path(WHIRLWOOD_ASSETS_DIR) / "art";
        }
        engine = std::make_unique<engine::Engine>();
        engine->SetDrawing(false);
        engine::Platform::Install(prefs, clock, folders);
        engine->AddModule(std::make_unique<engine::ClockFeed>(clock));
        engine->AddModule(std::make_unique<engine::PhysicsWorld>());
        engine::Random::Shared().InitState(1);
        VarnelGames::InstallGame(*engine, content);
        engine->LoadSceneNow(VarnelGames::kGameplayScene);
        Frame();
    }
    ~BenchGame() {
        engine.reset();
        engine::Platform::Uninstall();
        std::filesystem::remove_all(folder);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    static VarnelGames::GameManager& Run() { return *VarnelGames::GameManager::Instance(); }
    void Frame() { engine->RunFrame(engine::Engine::kFixedDeltaTime); }
    void Tap() { engine->GetInput().Queue({engine::InputEvent::Kind::Tap, {0.5f, 0.5f}, ""}); }

    std::filesystem::path folder = std::filesystem::temp_directory_path() / "whirlwood-bench";
    engine::Clock clock = engine::Clock::Simulated(1, 1735732800LL * 1000000);
    engine::Folders folders = engine::Folders::Resolve(folder);
    engine::PreferenceStore prefs{folder / "preferences.txt"};
    VarnelGames::GameContent content;
    std::unique_ptr<engine::Engine> engine;
};
