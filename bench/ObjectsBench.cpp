#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

#include "game/run/GameManager.h"
#include "game/scenes/GameSetup.h"
#include "game/services/CoinManager.h"

#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"
#include "bench/FourHitBursts.h"
#include "tests/support/StageToml.h"

namespace {

// Every stage a full rim: six coins, five stuck knives and five obstacles.
std::string FullRimStages() {
    return R"(saved_states = []
[[normal]]
MinState = 1
MaxState = 2147483647
MinKnifeNumber = 5
MaxKnifeNumber = 5
MinTargetRotatingSpeed = 150
MaxTargetRotatingSpeed = 151
CoinFrequency = 1.0
minCoinNumber = 6
maxCoinNumber = 6
StaticKnifeFrequency = 1.0
minStaticKnifeNumber = 5
maxStaticKnifeNumber = 5
ObstacleFrequency = 1.0
minObstacleNumber = 5
maxObstacleNumber = 5
LerpTypes = ["EaseInOutQuad", "Liner"]
)" + std::string(kFarAwayBoss);
}

// A stage built from its record: the scene load, then sixteen frames of one object each and
// the frame that hides the finished rim.
void BM_BuildStageWithSixteenObjects(benchmark::State& state) {
    BenchGame game(FullRimStages());
    for (auto _ : state) {
        game.Engine().LoadScene(VarnelGames::kGameplayScene);
        for (int i = 0; i < 19; ++i) game.Frame();
        benchmark::DoNotOptimize(BenchGame::Run().ListTargetPos().size());
    }
}
BENCHMARK(BM_BuildStageWithSixteenObjects)->Unit(benchmark::kMicrosecond);

// A shower of 100 reward coins, from the call until the last one has burst and its pieces are
// gone: about 100 frames of new coins and 2 s of flights.
void BM_RewardShowerOf100Coins(benchmark::State& state) {
    BenchGame game(FullRimStages());
    int frames = 0;
    for (auto _ : state) {
        BenchGame::Run().CreateCoinsForReward(100, 0.0f);
        for (int i = 0; i < 100 + 4 * 60; ++i) game.Frame();
        frames += 100 + 4 * 60;
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["balance"] = VarnelGames::CoinManager::Instance()->Coins();
}
BENCHMARK(BM_RewardShowerOf100Coins)->Unit(benchmark::kMillisecond);

// A frame of play with sixteen objects turning on the target, drawn at 720 x 1280 as a window
// draws it.
void BM_DrawnFrameWithAFullRim(benchmark::State& state) {
    BenchGame game(FullRimStages(), {720, 1280});
    for (int i = 0; i < 20; ++i) game.Frame();  // the rim is placed
    game.Press("PlayBtn");
    for (int i = 0; i < 30; ++i) game.Frame();  // turning, every picture rasterised
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) game.Frame();
    bench::ReportAllocationsPerFrame(state, before);
}
BENCHMARK(BM_DrawnFrameWithAFullRim)->Unit(benchmark::kMillisecond);

// The same full rim with four hit bursts in the air all the time, drawn at 720 x 1280.
void BM_DrawnFrameWithAFullRimAndFourHitBursts(benchmark::State& state) {
    BenchGame game(FullRimStages(), {720, 1280});
    for (int i = 0; i < 20; ++i) game.Frame();
    game.Press("PlayBtn");
    for (int i = 0; i < 30; ++i) game.Frame();
    FourHitBursts bursts(game);
    bursts.WarmUp(400);
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) bursts.Frame();
    bench::ReportAllocationsPerFrame(state, before);
    const auto& pool = bursts.Pool();
    state.counters["pooledBursts"] = static_cast<double>(pool.size());
}
BENCHMARK(BM_DrawnFrameWithAFullRimAndFourHitBursts)->Unit(benchmark::kMillisecond);

void BM_FrameWithAFullRim(benchmark::State& state) {
    BenchGame game(FullRimStages());
    for (int i = 0; i < 20; ++i) game.Frame();
    game.Press("PlayBtn");
    for (int i = 0; i < 30; ++i) game.Frame();
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) game.Frame();
    bench::ReportAllocationsPerFrame(state, before);
}
BENCHMARK(BM_FrameWithAFullRim);

}  // namespace
