#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace VarnelGames {

// What a paused game shows over everything else: the screen dimmed, and on a card that hides what
// lies under it a sign of two bars, "PAUSED" and how to go on (a tap on a phone, a click or a key
// on a desktop). The app pauses the game when the window loses the player (the focus goes, the
// phone goes to the background) and shows this; no frame runs until the player's next tap, key
// or pad button, which only resumes, so the overlay is drawn once and stays until then.
class PauseOverlay : public engine::Behaviour {
    ENGINE_COMPONENT(PauseOverlay)
public:
    // --- settings on the scene object ---
    engine::Ref<engine::SceneObject> pauseUI;  // hidden while the game runs

    void Show();
    void Hide();
    bool Showing() const;

    void DeclareSettings(engine::SettingsVisitor& v) override;
};

}  // namespace VarnelGames
