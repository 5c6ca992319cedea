#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "game/content/GameContent.h"
#include "game/content/GameSetup.h"
#include "game/run/GameManager.h"

namespace {

// The game headless on the real content, with physics and no drawing, as a bot run without a
// trace sees it: the first stage waiting on the home screen.
struct HeadlessGame {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "whirlwood-bench";
    engine::Clock clock = engine::Clock::Simulated(1, 1735732800LL * 1000000);
    engine::Folders folders = engine::Folders::Resolve(folder);
    engine::PreferenceStore prefs{folder / "preferences.txt"};
    std::optional<VarnelGames::GameContent> content;
    std::unique_ptr<engine::Engine> engine;

    HeadlessGame() {
        std::string error;
        folders.Ensure(error);
        content = VarnelGames::GameContent::Load(VarnelGames::GameContent::DefaultDataFolder(), error);
        engine = std::make_unique<engine::Engine>();
        engine->SetDrawing(false);
        engine::Platform::Install(prefs, clock, folders);
        engine->AddModule(std::make_unique<engine::ClockFeed>(clock));
        engine->AddModule(std::make_unique<engine::PhysicsWorld>());
        engine::Random::Shared().InitState(1);
        VarnelGames::InstallGame(*engine, *content);
        engine->LoadSceneNow(VarnelGames::kGameplayScene);
        engine->RunFrame(engine::Engine::kFixedDeltaTime);
    }
    ~HeadlessGame() {
        engine.reset();
        engine::Platform::Uninstall();
        std::filesystem::remove_all(folder);
    }
};

void BM_GameSceneFrame(benchmark::State& state) {
    HeadlessGame game;
    for (auto _ : state) game.engine->RunFrame(engine::Engine::kFixedDeltaTime);
}
BENCHMARK(BM_GameSceneFrame);

void BM_GameSceneReload(benchmark::State& state) {
    HeadlessGame game;
    for (auto _ : state) {
        game.engine->LoadScene(VarnelGames::kGameplayScene);
        game.engine->RunFrame(engine::Engine::kFixedDeltaTime);  // the load, then the new stage's set-up
        game.engine->RunFrame(engine::Engine::kFixedDeltaTime);
    }
}
BENCHMARK(BM_GameSceneReload);

struct Subscriber {
    int heard = 0;
    void OnChanged(VarnelGames::GameState) { ++heard; }
};

void BM_RaiseGameStateChangedTo10(benchmark::State& state) {
    Subscriber subscribers[10];
    for (auto& s : subscribers) VarnelGames::GameManager::GameStateChanged.Subscribe<&Subscriber::OnChanged>(&s);
    for (auto _ : state) VarnelGames::GameManager::GameStateChanged.Raise(VarnelGames::GameState::Playing);
    benchmark::DoNotOptimize(subscribers[9].heard);
    for (auto& s : subscribers) VarnelGames::GameManager::GameStateChanged.Unsubscribe<&Subscriber::OnChanged>(&s);
}
BENCHMARK(BM_RaiseGameStateChangedTo10);

}  // namespace
