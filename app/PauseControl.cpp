#include "app/PauseControl.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/UIEventSystem.h"

#include "game/screens/PauseOverlay.h"

namespace whirlwood {

PauseControl::PauseControl(engine::Engine& engine, engine::Renderer2D* renderer, bool scripted)
    : engine_(engine), renderer_(renderer), scripted_(scripted) {}

void PauseControl::Follow(const engine::WindowSignals& signals) {
    if ((signals.focusLost || signals.willEnterBackground) && !scripted_) Pause();
    if (paused_ && (signals.resized || signals.exposed || signals.toggleFullScreen)) Redraw();
}

void PauseControl::Pause() {
    if (paused_) return;
    paused_ = true;
    // What came before the player left is dropped too: it could only wake the game at once.
    engine_.GetInput().DiscardQueued();
    if (auto* audio = engine_.GetModule<engine::AudioDevice>()) audio->HoldOutput();
    ShowOverlay(true);
    Redraw();
}

bool PauseControl::TakeInput() {
    if (!paused_) return true;
    if (engine_.GetInput().DiscardQueued()) Resume();
    return !paused_;
}

void PauseControl::Resume() {
    paused_ = false;
    ShowOverlay(false);
    if (auto* audio = engine_.GetModule<engine::AudioDevice>()) audio->LetOutputGo();
}

void PauseControl::ShowOverlay(bool shown) {
    auto* overlay = engine_.FindFirst<VarnelGames::PauseOverlay>();
    if (!overlay) return;
    if (shown) {
        overlay->Show();
    } else {
        overlay->Hide();
    }
}

void PauseControl::Redraw() {
    if (!renderer_) return;
    // The overlay has just become visible: its widgets are laid out before they are drawn.
    engine::UIEventSystem::Of(engine_).Refresh();
    renderer_->Redraw();
    renderer_->Present();
}

}  // namespace whirlwood
