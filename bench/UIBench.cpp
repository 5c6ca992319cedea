/*
 * Builds a shop screen of UI widgets without a window and times one engine frame of it, once with
 * drawing and once with drawing switched off. Both benchmarks make their own ShopFrame, whose
 * constructor lays out the scene through Placed and runs the first frames. They then note the heap
 * count and loop on Frame, so the time and the allocations reported belong to a settled screen.
 * Nothing is changed between iterations, so the loop measures the cost of a screen at rest.
 */
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIGridLayout.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"

#include "bench/AllocationCounter.h"

namespace {

using namespace engine;

// The object is made in the parent's own engine and hung under the parent before its rect is
// placed. Callers go on from the returned rect: Owner() gives the object to add a widget to or to
// use as the next parent.
UIRect& Placed(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    SceneObject& o = parent.GetEngine().CreateObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    UIRect& r = o.AddComponent<UIRect>();
    r.Place(anchor, position, size);
    return r;
}

// A knife shop as the player sees it, drawn by the software back end at 720 x 1280: a backdrop,
// a title, the coin count, a scroll view of 24 cells (a frame, a picture, a price each) with
// their buttons traced, and a radial countdown.
struct ShopFrame {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    ShopFrame() {
        Sprite::SetArtFolder(WHIRLWOOD_ASSETS_DIR "/art");
        Engine& e = *engine;
        UIEventSystem::Install(e);
        e.CreateObject("camera").AddComponent<Camera>();
        Renderer2D::Install(e, RenderTarget::Headless(720, 1280));
        SceneObject& root = e.CreateObject("canvas");
        root.AddComponent<Canvas>();
        UIRect& backdrop = Placed(root, "backdrop", {0.5f, 0.5f}, {}, {});
        backdrop.Stretch();
        backdrop.Owner().AddComponent<UIImage>(Sprite("background", {1, 1}));
        UIText& title =
            Placed(root, "title", {0.5f, 1}, {0, -80}, {600, 100}).Owner().AddComponent<UIText>("Knives", 64);
        title.bold = true;
        UIText& coins =
            Placed(root, "coins", {1, 1}, {-20, -20}, {200, 60}).Owner().AddComponent<UIText>("1234", 40);
        coins.traceName = "coinText";
        UIRect& viewport = Placed(root, "viewport", {0.5f, 0.5f}, {0, -100}, {660, 900});
        UIScrollView& scroll = viewport.Owner().AddComponent<UIScrollView>();
        UIRect& content = Placed(viewport.Owner(), "content", {0.5f, 1}, {}, {660, 0});
        UIGridLayout& grid = content.Owner().AddComponent<UIGridLayout>();
        grid.cellSize = {200, 240};
        grid.spacing = {20, 20};
        grid.constraintCount = 3;
        grid.fitHeight = true;
        scroll.content = &content;
        // Each pass makes three objects, so the loop adds 72 objects with 48 images, 24 texts and
        // 24 buttons. Three columns give eight rows: 8 x 240 + 7 x 20 = 2060 units of cells
        // against a viewport 900 high.
        for (int i = 0; i < 24; ++i) {
            UIRect& cell = Placed(content.Owner(), "cell", {}, {}, {1, 1});
            cell.Owner().AddComponent<UIImage>().color = {0.3f, 0.2f, 0.1f, 1};
            cell.Owner().AddComponent<UIButton>().traceName = "UnlockBtn";
            Placed(cell.Owner(), "knife", {0.5f, 0.6f}, {}, {60, 160})
                .Owner()
                .AddComponent<UIImage>(Sprite("knife", {1, 1}))
                .preserveAspect = true;
            Placed(cell.Owner(), "price", {0.5f, 0}, {0, 30}, {180, 40})
                .Owner()
                .AddComponent<UIText>("250", 32);
        }
        UIImage& countdown =
            Placed(root, "countdown", {0.5f, 0}, {0, 100}, {120, 120}).Owner().AddComponent<UIImage>();
        countdown.fillMethod = FillMethod::Radial360;
        countdown.fillOrigin = FillOrigin::Top;
        countdown.fillAmount = 0.6f;
        // Work done only in the first frames stays out of the timed loops and the allocation
        // counts.
        for (int i = 0; i < 10; ++i) Frame();
    }
    // The step is fixed, so a slow frame does not make the next one advance further.
    void Frame() { engine->RunFrame(Engine::kFixedDeltaTime); }
};

void BM_UIShopFrame(benchmark::State& state) {
    ShopFrame shop;
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) shop.Frame();
    bench::ReportAllocationsPerFrame(state, before);
}
BENCHMARK(BM_UIShopFrame)->Unit(benchmark::kMillisecond);

// The same frame's widget work without drawing it: layout, hit test of nothing, trace.
void BM_UIShopFrameNotDrawn(benchmark::State& state) {
    ShopFrame shop;
    // Switched off only after the constructor, so the ten opening frames are still drawn here.
    shop.engine->SetDrawing(false);
    bench::HeapCount before = bench::HeapAllocations();
    for (auto _ : state) shop.Frame();
    bench::ReportAllocationsPerFrame(state, before);
}
BENCHMARK(BM_UIShopFrameNotDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
