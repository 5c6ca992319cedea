/*
 * Mirrors onto the scene's widgets, once a frame, whether the game services want a leaderboard
 * drawn. The services hold the open state and the panel keeps no copy, so closing tells them first
 * and then refreshes, which hides the board without waiting for the next Update.
 */
#include "game/screens/LeaderboardPanel.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/UIText.h"

#include "game/mobile/MobileServices.h"

namespace VarnelGames {

void LeaderboardPanel::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("leaderboardUI", leaderboardUI);
    v.Field("leaderboardScoreTxt", leaderboardScoreTxt);
    v.Field("emptyHint", emptyHint);
    v.Field("leaderboardId", leaderboardId);
}

bool LeaderboardPanel::Open() const { return MobileServices::Games().LeaderboardToDraw(); }

void LeaderboardPanel::Update() { Refresh(); }

// The panel goes with the scene; the next scene's shows what is still up.
void LeaderboardPanel::OnDestroy() { panel.See(false); }

void LeaderboardPanel::Refresh() {
    const bool open = Open();
    if (engine::SceneObject* board = leaderboardUI.Get()) board->SetActive(open);
    if (open) {
        // An optional: a best score of 0 still reads "BEST STATE: 0".
        auto best = MobileServices::Games().BestScoreToDraw(leaderboardId);
        if (engine::UIText* score = leaderboardScoreTxt.Get()) {
            std::string line = best ? "BEST STATE: " + std::to_string(*best) : "No score yet";
            if (score->text != line) score->text = std::move(line);
        }
        // The hint should be active exactly when there is no score, so equal values mean it is out
        // of date.
        if (engine::SceneObject* hint = emptyHint.Get(); hint && hint->ActiveSelf() == best.has_value()) {
            hint->SetActive(!best);
        }
    }
    // A board under a hidden parent is traced as hidden.
    panel.See(open && leaderboardUI && leaderboardUI->ActiveInHierarchy());
}

void LeaderboardPanel::CloseLeaderboardBtn() {
    MobileServices::Games().CloseDrawnLeaderboard();
    Refresh();
}

bool LeaderboardPanel::CloseByKey() {
    if (!Open()) return false;
    CloseLeaderboardBtn();
    return true;
}

}  // namespace VarnelGames
