#include "game/scenes/PauseOverlayBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "engine/ui/Canvas.h"

#include "game/scenes/WidgetKit.h"
#include "game/screens/PauseOverlay.h"

namespace VarnelGames {

namespace {
constexpr engine::Vector2 kCentre{0.5f, 0.5f};
constexpr engine::Color kDim{0.02f, 0.02f, 0.03f, 0.72f};
// The card hides what lies under it: on the home screen that is the game's name, its emblem and
// the Play button, so no second Play sign shows through beside the way back in. Its picture is
// 4:5.
constexpr engine::Vector2 kCardCentre{0.0f, 130.0f};
constexpr engine::Vector2 kCardSize{680.0f, 850.0f};

// A phone is touched; a desktop is clicked or typed at.
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
constexpr const char* kResumeLines[] = {"Tap the screen", "to resume"};
#else
constexpr const char* kResumeLines[] = {"Click or press a key", "to resume"};
#endif
}  // namespace

PauseOverlay& BuildPauseOverlay(engine::Engine& engine) {
    engine::SceneObject& root = engine.CreateObject("Pause");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingLayer = kPauseSortingLayer;
    auto& overlay = root.AddComponent<PauseOverlay>();

    engine::UIRect& ui = widgets::Fill(root, "PauseUI");
    widgets::Shade(ui, kDim);
    engine::UIRect& card = widgets::Put(ui.Owner(), "PauseCard", kCentre, kCardCentre, kCardSize);
    widgets::Picture(card, "panel", {4.0f, 5.0f});
    // Nothing under a paused game is pressed anyway (the pause takes every press); the blocker
    // says so for what lies under the card.
    widgets::PressBlocker(card);
    // Two bars, not the triangle of Play: this is a stop, not a button.
    widgets::Picture(widgets::Put(card.Owner(), "PauseSign", kCentre, {0.0f, 120.0f}, {240.0f, 240.0f}),
                     "pause_sign", {1.0f, 1.0f});
    widgets::Label(widgets::Put(card.Owner(), "PausedTitle", kCentre, {0.0f, -90.0f}, {480.0f, 96.0f}),
                   "PAUSED", {80.0f, true});
    // Within the card's inner frame.
    float y = -180.0f;
    for (const char* line : kResumeLines) {
        widgets::Label(widgets::Put(card.Owner(), "PausedText", kCentre, {0.0f, y}, {520.0f, 56.0f}), line,
                       {40.0f, true});
        y -= 56.0f;
    }
    ui.Owner().SetActive(false);
    overlay.pauseUI = &ui.Owner();
    return overlay;
}

}  // namespace VarnelGames
