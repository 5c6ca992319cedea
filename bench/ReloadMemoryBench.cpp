#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

#include "game/scenes/GameSetup.h"

#include "bench/BenchGame.h"
#include "bench/ResidentMemory.h"

namespace {

// A thousand stage reloads of the drawn game at 720 x 1280, each a load of the game scene and its
// first two frames, as every cleared stage makes one: what the process holds after the 10th and
// after the 1,000th. Whatever a reload leaves behind shows as `growthPercent`.
void BM_ThousandStageReloadsMemory(benchmark::State& state) {
    constexpr int kReloads = 1000;
    constexpr int kBaseline = 10;
    for (auto _ : state) {
        BenchGame game("", {720, 1280});
        long at10 = 0;
        for (int i = 1; i <= kReloads; ++i) {
            game.Engine().LoadScene(VarnelGames::kGameplayScene);
            game.Frame();
            game.Frame();
            if (i == kBaseline) at10 = ResidentKilobytes();
        }
        long at1000 = ResidentKilobytes();
        state.counters["rssAt10thMB"] = static_cast<double>(at10) / 1024.0;
        state.counters["rssAt1000thMB"] = static_cast<double>(at1000) / 1024.0;
        state.counters["growthPercent"] =
            at10 > 0 ? 100.0 * static_cast<double>(at1000 - at10) / static_cast<double>(at10) : 0.0;
    }
}
BENCHMARK(BM_ThousandStageReloadsMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
