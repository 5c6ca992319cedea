/*
 * Times the gameplay scene's frame undrawn and drawn, a full reload of that scene, and the raising
 * of the game-state event to ten subscribers. The frame benchmarks run ten frames before taking
 * the heap count, which keeps the stage's set-up out of both the time and the allocations.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

#include "game/scenes/GameSetup.h"

#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"

namespace {

void BM_GameSceneFrame(benchmark::State& state) {
    BenchGame game;
    for (int i = 0; i < 10; ++i) game.Frame();  // past the stage's set-up
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) game.Engine().RunFrame(engine::Engine::kFixedDeltaTime);
    bench::ReportAllocationsPerFrame(state, before);
}
BENCHMARK(BM_GameSceneFrame);

// The same frame drawn at 720 x 1280 every frame, as a window draws it.
void BM_GameSceneDrawnFrame(benchmark::State& state) {
    BenchGame game("", {720, 1280});
    for (int i = 0; i < 10; ++i) game.Frame();
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) game.Frame();
    bench::ReportAllocationsPerFrame(state, before);
}
BENCHMARK(BM_GameSceneDrawnFrame)->Unit(benchmark::kMillisecond);

void BM_GameSceneReload(benchmark::State& state) {
    BenchGame game;
    for (auto _ : state) {
        // One iteration is the request plus two frames, so the reported time is for the whole
        // reload, not for a frame.
        game.Engine().LoadScene(VarnelGames::kGameplayScene);
        game.Engine().RunFrame(engine::Engine::kFixedDeltaTime);  // the load, then the new stage's set-up
        game.Engine().RunFrame(engine::Engine::kFixedDeltaTime);
    }
}
BENCHMARK(BM_GameSceneReload);

struct Subscriber {
    int heard = 0;
    void OnChanged(VarnelGames::GameState) { ++heard; }
};

void BM_RaiseGameStateChangedTo10(benchmark::State& state) {
    Subscriber subscribers[10];
    // The event is static and is given the addresses of locals, so each must be unsubscribed below
    // before the array leaves scope.
    for (auto& s : subscribers)
        VarnelGames::GameManager::GameStateChanged.Subscribe<&Subscriber::OnChanged>(&s);
    for (auto _ : state) VarnelGames::GameManager::GameStateChanged.Raise(VarnelGames::GameState::Playing);
    // Using a count afterwards keeps the compiler from dropping the handlers' work.
    benchmark::DoNotOptimize(subscribers[9].heard);
    for (auto& s : subscribers)
        VarnelGames::GameManager::GameStateChanged.Unsubscribe<&Subscriber::OnChanged>(&s);
}
BENCHMARK(BM_RaiseGameStateChangedTo10);

}  // namespace
