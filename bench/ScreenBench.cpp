#include <benchmark/benchmark.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRawImage.h"

#include "game/screens/UIManager.h"
#include "game/services/ShareManager.h"

#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"

namespace {

// The game-over panel as the player sees it after a lost run, drawn at 720 x 1280 every frame
// as a window draws it: the record, the screenshot of the run in its frame, Restart, Share, Free
// coins, the gift button counting down, the services row and the banner.
void BM_DrawnGameOverPanelWithScreenshot(benchmark::State& state) {
    BenchGame game("", {720, 1280});
    game.Press("PlayBtn");
    for (int i = 0; i < 70; ++i) game.Frame();  // the cover has faded out
    // The run is lost as a failed knife loses it: the screen is captured, then the run ends.
    VarnelGames::ShareManager::Instance()->CreateScreenshot();
    game.Frame();
    BenchGame::Run().GameOver();
    VarnelGames::UIManager& screen = *VarnelGames::UIManager::Instance();
    for (int i = 0; i < 200 && !screen.restartBtn->ActiveInHierarchy(); ++i) game.Frame();
    for (int i = 0; i < 10; ++i) game.Frame();
    const engine::Image& shot = screen.shareImage->texture;
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) game.Frame();
    bench::ReportAllocationsPerFrame(state, before);
    state.counters["panelShown"] = screen.restartBtn->ActiveInHierarchy() ? 1.0 : 0.0;
    state.counters["screenshotPixels"] = static_cast<double>(shot.Width()) * shot.Height();
}
BENCHMARK(BM_DrawnGameOverPanelWithScreenshot)->Unit(benchmark::kMillisecond);

// A frame of play with the heads-up display over it, drawn at 720 x 1280: the stage number, the
// coins, the knife icons, the banner, the target turning and the knife waiting.
void BM_DrawnHudFrameDuringPlay(benchmark::State& state) {
    BenchGame game("", {720, 1280});
    game.Press("PlayBtn");
    for (int i = 0; i < 70; ++i) game.Frame();  // the cover has faded out: play as it looks
    VarnelGames::UIManager& screen = *VarnelGames::UIManager::Instance();
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) game.Frame();
    bench::ReportAllocationsPerFrame(state, before);
    state.counters["hudShown"] = screen.gameplayUI->ActiveInHierarchy() ? 1.0 : 0.0;
    state.counters["knifeIcons"] = static_cast<double>(screen.knifeCountUI->GetTransform().ChildCount());
}
BENCHMARK(BM_DrawnHudFrameDuringPlay)->Unit(benchmark::kMillisecond);

}  // namespace
