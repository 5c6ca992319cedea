// What checking the content costs at start: the shipped content loaded as a start loads it (the
// stages and knives read and checked, then every picture of the art folder read and checked)
// beside its floor, the two data files read and checked alone, as a start did before the
// pictures were checked.
#include <filesystem>
#include <string>
#include <variant>

#include <benchmark/benchmark.h>

#include "game/content/GameContent.h"
#include "game/content/KnifeData.h"
#include "game/content/StageData.h"

namespace {

const std::filesystem::path kData = WHIRLWOOD_ASSETS_DIR "/data";

void BM_ContentLoadedWithItsPictures(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        auto content = VarnelGames::GameContent::Load(kData, error);
        if (!content) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(content);
    }
}
BENCHMARK(BM_ContentLoadedWithItsPictures)->Unit(benchmark::kMicrosecond);

void BM_ContentFilesAloneFloor(benchmark::State& state) {
    for (auto _ : state) {
        auto stages = VarnelGames::StageData::Load(kData / "stages.toml");
        auto knives = VarnelGames::KnifeData::Load(kData / "knives.toml");
        if (std::holds_alternative<VarnelGames::ContentError>(stages) ||
            std::holds_alternative<VarnelGames::ContentError>(knives)) {
            state.SkipWithError("the shipped content is refused");
        }
        benchmark::DoNotOptimize(stages);
        benchmark::DoNotOptimize(knives);
    }
}
BENCHMARK(BM_ContentFilesAloneFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
