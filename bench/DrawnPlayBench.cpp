#include <chrono>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer2D.h"

#include "game/playfield/TargetController.h"
#include "game/screens/UIManager.h"

#include "bench/AllocationCounter.h"
#include "bench/DrawCallRecorder.h"
#include "bench/SixteenKnivesGame.h"
#include "render/sdl/SdlTarget.h"

namespace {

// The busiest frame of play there is, drawn by the software back end at 720 x 1280: sixteen
// knives stuck in the turning target, the seventeenth waiting, the whole heads-up display
// (stage, coins, seventeen knife icons, the banner) and the largest burst the game has, a
// beaten boss's explosion, kept going over it.
class BusiestFrame {
public:
    BusiestFrame() : game_({720, 1280}) {
        engine::SceneObject* source = BenchGame::Run().bossExplodeParticleTemplate.Get();
        auto* target = game_.Engine().FindFirst<VarnelGames::TargetController>();
        engine::Vector3 at = target ? target->Owner().GetTransform().Position() : engine::Vector3{};
        if (!source) std::abort();
        burst_ = &game_.Engine().Instantiate(*source, at, {}).GetComponent<engine::ParticleSystem>()->Owner();
        for (int i = 0; i < 200; ++i) Frame();
    }

    void Frame() {
        auto* p = burst_->GetComponent<engine::ParticleSystem>();
        if (!p->IsPlaying()) p->Play();
        game_.Frame();
    }

    size_t Particles() { return burst_->GetComponent<engine::ParticleSystem>()->Particles().size(); }
    SDL_Renderer* Renderer() { return engine::RendererOf(game_.session->Renderer()->Target()); }
    bool HudShown() { return VarnelGames::UIManager::Instance()->gameplayUI->ActiveInHierarchy(); }
    int KnivesLeft() { return BenchGame::Run().KnifeCount(); }

private:
    SixteenKnivesGame game_;
    engine::SceneObject* burst_ = nullptr;
};

// Each frame twice: once by the game, its SDL calls noted on the way, then the same calls again
// from a bare loop with no engine at all: the floor. `ratio` is the game's time over the floor's,
// frame for frame on the same pixels, so the machine's mood weighs on both alike.
void BM_BusiestDrawnFrameOverFloor(benchmark::State& state) {
    BusiestFrame frame;
    SDL_Renderer* renderer = frame.Renderer();
    using Clock = std::chrono::steady_clock;
    Clock::duration gameTime{};
    Clock::duration floorTime{};
    size_t particles = 0;
    size_t calls = 0;
    // SDL's allocations of the game's frame alone; the whole count has the floor's replay too.
    uint64_t gameSdlAllocations = 0;
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) {
        bench::DrawCallRecorder::Clear();
        bench::DrawCallRecorder::Start();
        const uint64_t sdlBefore = bench::HeapAllocations().sdl;
        auto t0 = Clock::now();
        frame.Frame();
        auto t1 = Clock::now();
        gameSdlAllocations += bench::HeapAllocations().sdl - sdlBefore;
        bench::DrawCallRecorder::Stop();
        bench::DrawCallRecorder::Replay(renderer);
        auto t2 = Clock::now();
        gameTime += t1 - t0;
        floorTime += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        particles += frame.Particles();
        calls += bench::DrawCallRecorder::Count();
    }
    bench::ReportAllocationsPerFrame(state, before);
    const double n = static_cast<double>(state.iterations());
    const double g = std::chrono::duration<double>(gameTime).count();
    const double f = std::chrono::duration<double>(floorTime).count();
    state.counters["gameMs"] = 1000.0 * g / n;
    state.counters["floorMs"] = 1000.0 * f / n;
    state.counters["ratio"] = f > 0.0 ? g / f : 0.0;
    state.counters["gameSdlAllocationsPerFrame"] = static_cast<double>(gameSdlAllocations) / n;
    state.counters["particlesPerFrame"] = static_cast<double>(particles) / n;
    state.counters["sdlCallsPerFrame"] = static_cast<double>(calls) / n;
    state.counters["hudShown"] = frame.HudShown() ? 1 : 0;
    state.counters["knivesLeft"] = frame.KnivesLeft();
}
BENCHMARK(BM_BusiestDrawnFrameOverFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
