#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "game/screens/PanelTrace.h"

namespace engine {
class SceneObject;
class UIText;
}  // namespace engine

namespace VarnelGames {

class DesktopGameServices;

// Draws the desktop's stand-in leaderboard screen while the game services keep it open: the
// best score kept on this computer and a close button. A board with no score yet says when the
// record comes: after the next game. It looks at the stand-in once a frame;
// with a phone's game services installed it shows nothing, as they draw their own.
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
    static DesktopGameServices* StandIn();
    void Refresh();

    PanelTrace panel{"leaderboard"};
};

}  // namespace VarnelGames
