#include "game/content/PauseOverlayBuilder.h"

#include "engine/ui/Canvas.h"

#include "game/content/WidgetKit.h"
#include "game/screens/PauseOverlay.h"

namespace VarnelGames {

namespace {
constexpr engine::Vector2 kCentre{0.5f, 0.5f};
constexpr engine::Color kDim{0.02f, 0.02f, 0.03f, 0.72f};
}  // namespace

PauseOverlay& BuildPauseOverlay(engine::Engine& engine) {
    engine::SceneObject& root = engine.CreateObject("Pause");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingLayer = kPauseSortingLayer;
    auto& overlay = root.AddComponent<PauseOverlay>();

    engine::UIRect& ui = widgets::Fill(root, "PauseUI");
    widgets::Shade(ui, kDim);
    widgets::Picture(widgets::Put(ui.Owner(), "PlaySign", kCentre, {0.0f, 80.0f}, {220.0f, 220.0f}),
                     "button_play", {1.0f, 1.0f});
    // Narrow enough to keep clear of the heads-up display's column of knife icons on the left,
    // however many knives the stage has.
    widgets::Label(widgets::Put(ui.Owner(), "PausedText", kCentre, {0.0f, -110.0f}, {520.0f, 90.0f}),
                   "Paused \u2014 tap to resume", {56.0f, true});
    ui.Owner().SetActive(false);
    overlay.pauseUI = &ui.Owner();
    return overlay;
}

}  // namespace VarnelGames
