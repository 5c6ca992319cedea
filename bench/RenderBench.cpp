#include <chrono>
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteRenderer.h"

#include "bench/AllocationCounter.h"
#include "bench/BareSdlStage.h"

namespace {

using namespace engine;

// A stage as the player sees it, drawn by the software back end at 720 x 1280: the backdrop,
// the spinning target with 16 knives stuck round it, and the next knife waiting below. The same
// stage as BareSdlStage, through the engine.
struct StageFrame {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Renderer2D* renderer = nullptr;
    SceneObject* target = nullptr;

    StageFrame() {
        Sprite::SetArtFolder(WHIRLWOOD_ASSETS_DIR "/art");
        Engine& e = *engine;
        SceneObject& eye = e.CreateObject("camera");
        eye.GetTransform().SetPosition({0, 0, -10});
        eye.AddComponent<Camera>();
        e.CreateObject("background")
            .AddComponent<SpriteRenderer>(Sprite("background", BareSdlStage::kBackgroundSize), -10);

        target = &e.CreateObject("target");
        target->GetTransform().SetPosition(Vector3(BareSdlStage::kTargetPosition));
        target->AddComponent<SpriteRenderer>(Sprite("target", BareSdlStage::kTargetSize), 1);
        for (int i = 0; i < BareSdlStage::kKnives; ++i) {
            float a = BareSdlStage::KnifeAngle(i);
            float r = a * BareSdlStage::kRadians;
            SceneObject& knife = e.CreateObject("knife");
            knife.GetTransform().SetParent(&target->GetTransform(), false);
            knife.GetTransform().SetLocalPosition(
                {BareSdlStage::kRim * std::cos(r), BareSdlStage::kRim * std::sin(r), 0});
            knife.GetTransform().SetLocalEulerAngles({0, 0, a + 90});  // the blade points at the centre
            knife.AddComponent<SpriteRenderer>(
                Sprite(BareSdlStage::KnifePicture(i), BareSdlStage::kKnifeSize), 0);
        }
        SceneObject& next = e.CreateObject("next knife");
        next.GetTransform().SetPosition(Vector3(BareSdlStage::kNextKnifePosition));
        next.AddComponent<SpriteRenderer>(Sprite("knife", BareSdlStage::kKnifeSize), 2);

        renderer =
            &Renderer2D::Install(e, RenderTarget::Headless(BareSdlStage::kWidth, BareSdlStage::kHeight));
        Frame();
    }
    void Frame() {
        // The target turns every frame, as in play, so every draw of it and its knives is a turned one.
        Vector3 angles = target->GetTransform().LocalEulerAngles();
        target->GetTransform().SetLocalEulerAngles({0, 0, angles.z + BareSdlStage::kTurnPerFrame});
        engine->RunFrame(Engine::kFixedDeltaTime);
    }
};

void BM_RenderStageFrame(benchmark::State& state) {
    StageFrame stage;
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) stage.Frame();
    bench::ReportAllocationsPerFrame(state, before);
}
BENCHMARK(BM_RenderStageFrame)->Unit(benchmark::kMillisecond);

// The floor under BM_RenderStageFrame: the same textures drawn with the same SDL calls and no
// engine at all.
void BM_RenderStageFrameFloor(benchmark::State& state) {
    BareSdlStage bare;
    for (auto _ : state) bare.Frame();
    state.counters["ok"] = bare.Valid() ? 1 : 0;
}
BENCHMARK(BM_RenderStageFrameFloor)->Unit(benchmark::kMillisecond);

// Both in turn, frame for frame, so that the machine's mood weighs on them alike: the counter
// `ratio` is the engine's time over the floor's.
void BM_RenderStageFrameOverFloor(benchmark::State& state) {
    StageFrame stage;
    BareSdlStage bare;
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{};
    Clock::duration floorTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        stage.Frame();
        auto t1 = Clock::now();
        bare.Frame();
        auto t2 = Clock::now();
        engineTime += t1 - t0;
        floorTime += t2 - t1;
    }
    double e = std::chrono::duration<double>(engineTime).count();
    double f = std::chrono::duration<double>(floorTime).count();
    state.counters["ratio"] = f > 0.0 ? e / f : 0.0;
}
BENCHMARK(BM_RenderStageFrameOverFloor)->Unit(benchmark::kMillisecond);

}  // namespace
