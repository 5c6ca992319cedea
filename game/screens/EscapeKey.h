#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Input;
class UIButton;
}  // namespace engine

namespace VarnelGames {

class AdvertPanel;
class LeaderboardPanel;

// The desktop's Escape key on the game screen: it closes the full-screen advert or the
// leaderboard when one is up, and on the home screen (while Play can be pressed) it quits.
// Anywhere else it does nothing, so that a run is never left by a stray key. A gamepad's B
// button is the same key.
class EscapeKey : public engine::Behaviour {
    ENGINE_COMPONENT(EscapeKey)
public:
    // Escape, or a gamepad's B, went down this frame: the player asks to go back.
    static bool BackAsked(const engine::Input& input);

    // --- settings on the scene object ---
    engine::Ref<AdvertPanel> advertPanel;
    engine::Ref<LeaderboardPanel> leaderboardPanel;
    engine::Ref<engine::UIButton> playButton;

    void Update() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;
};

}  // namespace VarnelGames
