#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include "game/scenes/GameSetup.h"
#include "game/screens/CharacterHandler.h"

#include "bench/BenchGame.h"

namespace {

// Opening the knife shop: the frame at whose end the shop scene loads, and its first frame, in
// which the grid is filled with the shipped knives and the chosen one is shown; drawn every
// frame at a phone's size, as the window draws. Each visit goes back to the game scene first, as
// a player leaves the shop, so every visit builds the grid anew.
void BM_OpenTheShop(benchmark::State& state) {
    BenchGame game("", {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    engine::Engine& e = game.Engine();
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        e.LoadScene(VarnelGames::kCharacterScene);
        const auto t0 = Clock::now();
        game.Frame();  // the load, at this frame's end
        game.Frame();  // the shop's first frame: the grid is built and drawn
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!e.FindFirst<VarnelGames::CharacterHandler>()) {
            state.SkipWithError("the shop did not open");
            break;
        }
        e.LoadScene(VarnelGames::kGameplayScene);
        game.Frame();
        game.Frame();
    }
}
BENCHMARK(BM_OpenTheShop)->Args({720, 1280})->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
