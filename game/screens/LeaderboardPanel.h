#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "game/screens/PanelTrace.h"

namespace engine {
class SceneObject;
class UIText;
}  // namespace engine

namespace VarnelGames {

// Draws the leaderboard screen of game services that have none of their own (the desktop's
// stand-in) while they keep it open, as their interface asks: the best score they keep and a
// close button. A board with no score yet says when the record comes: after the next game. It
// asks once a frame; services that draw their own board (a phone's) never ask for it, so it
// shows nothing.
class LeaderboardPanel : public engine::Behaviour {
    ENGINE_COMPONENT(LeaderboardPanel)
public:
    // --- settings on the scene object ---
    engine::Ref<engine::SceneObject> leaderboardUI;
    engine::Ref<engine::UIText> leaderboardScoreTxt;
    engine::Ref<engine::SceneObject> emptyHint;  // shown while the board has no score
    // The board it shows.
    std::string leaderboardId = "leaderboard_score";

    void CloseLeaderboardBtn();
    // The Escape key: closes the board if it is open; whether it did.
    bool CloseByKey();
    bool Open() const;

    void Update() override;
    void OnDestroy() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

private:
    void Refresh();

    PanelTrace panel{"leaderboard"};
};

}  // namespace VarnelGames
