#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "game/content/GameSetup.h"
#include "game/playfield/DynamicKnifeController.h"
#include "game/run/GameManager.h"
#include "tests/support/StageToml.h"

namespace {

// The game headless with sixteen knives stuck in the target and the seventeenth ready.
struct SixteenKnives {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "whirlwood-play-bench";
    engine::Clock clock = engine::Clock::Simulated(1, 1735732800LL * 1000000);
    engine::Folders folders = engine::Folders::Resolve(folder);
    engine::PreferenceStore prefs{folder / "preferences.txt"};
    VarnelGames::GameContent content;
    std::unique_ptr<engine::Engine> engine;

    SixteenKnives() {
        std::string error;
        folders.Ensure(error);
        content.stages = std::get<VarnelGames::StageData>(VarnelGames::StageData::Parse(UniformStages(17, 90), "bench"));
        content.artFolder = std::filesystem::path(WHIRLWOOD_ASSETS_DIR) / "art";
        engine = std::make_unique<engine::Engine>();
        engine->SetDrawing(false);
        engine::Platform::Install(prefs, clock, folders);
        engine->AddModule(std::make_unique<engine::ClockFeed>(clock));
        engine->AddModule(std::make_unique<engine::PhysicsWorld>());
        engine::Random::Shared().InitState(1);
        VarnelGames::InstallGame(*engine, content);
        engine->LoadSceneNow(VarnelGames::kGameplayScene);
        Frame();
        Tap();  // Play
        Frame();
        for (int frames = 0; Run().KnifeCount() > 1 && frames < 20000; ++frames) {
            auto* knife = Run().ThrowableKnife();
            if (knife && !knife->DecideThrow().fails) Tap();
            Frame();
        }
        while (!Run().ThrowableKnife()) Frame();
    }
    ~SixteenKnives() {
        engine.reset();
        engine::Platform::Uninstall();
        std::filesystem::remove_all(folder);
    }
    static VarnelGames::GameManager& Run() { return *VarnelGames::GameManager::Instance(); }
    void Frame() { engine->RunFrame(engine::Engine::kFixedDeltaTime); }
    void Tap() { engine->GetInput().Queue({engine::InputEvent::Kind::Tap, {0.5f, 0.5f}, ""}); }
};

void BM_PlayFrameWithSixteenKnivesStuck(benchmark::State& state) {
    SixteenKnives game;
    for (auto _ : state) game.Frame();
    state.counters["knivesLeft"] = game.Run().KnifeCount();
}
BENCHMARK(BM_PlayFrameWithSixteenKnivesStuck);

void BM_ThrowDecision(benchmark::State& state) {
    SixteenKnives game;
    auto* knife = game.Run().ThrowableKnife();
    for (auto _ : state) benchmark::DoNotOptimize(knife->DecideThrow());
}
BENCHMARK(BM_ThrowDecision);

}  // namespace
