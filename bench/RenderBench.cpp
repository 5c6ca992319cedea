#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

// A stage as the player sees it, drawn by the software back end at 720 x 1280: the backdrop,
// the spinning target with 16 knives stuck round it, and the next knife waiting below.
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
        e.CreateObject("background").AddComponent<SpriteRenderer>(Sprite("background", {5.625f, 10}), -10);

        target = &e.CreateObject("target");
        target->GetTransform().SetPosition({0, 2, 0});
        target->AddComponent<SpriteRenderer>(Sprite("target", {3, 3}), 1);
        for (int i = 0; i < 16; ++i) {
            float a = static_cast<float>(i) * 22.5f;
            float r = a * 0.017453292f;
            SceneObject& knife = e.CreateObject("knife");
            knife.GetTransform().SetParent(&target->GetTransform(), false);
            knife.GetTransform().SetLocalPosition({1.96f * std::cos(r), 1.96f * std::sin(r), 0});
            knife.GetTransform().SetLocalEulerAngles({0, 0, a + 90});  // the blade points at the centre
            knife.AddComponent<SpriteRenderer>(Sprite(i % 4 == 0 ? "knife" : "knife_2", {0.36f, 1.62f}), 0);
        }
        SceneObject& next = e.CreateObject("next knife");
        next.GetTransform().SetPosition({0, -3.6f, 0});
        next.AddComponent<SpriteRenderer>(Sprite("knife", {0.36f, 1.62f}), 2);

        renderer = &Renderer2D::Install(e, RenderTarget::Headless(720, 1280));
        Frame();
    }
    void Frame() {
        // The target turns every frame, as in play, so every draw is a turned one.
        Vector3 angles = target->GetTransform().LocalEulerAngles();
        target->GetTransform().SetLocalEulerAngles({0, 0, angles.z + 3.0f});
        engine->RunFrame(Engine::kFixedDeltaTime);
    }
};

void BM_RenderStageFrame(benchmark::State& state) {
    StageFrame stage;
    for (auto _ : state) stage.Frame();
    state.counters["textures"] = static_cast<double>(stage.renderer->Textures().Count());
}
BENCHMARK(BM_RenderStageFrame)->Unit(benchmark::kMillisecond);

// The first frame of a stage, or of a new screen size: every picture rasterised afresh.
void BM_RenderStageFrameColdTextures(benchmark::State& state) {
    StageFrame stage;
    for (auto _ : state) {
        stage.renderer->Textures().Clear();
        stage.Frame();
    }
}
BENCHMARK(BM_RenderStageFrameColdTextures)->Unit(benchmark::kMillisecond);

}  // namespace
