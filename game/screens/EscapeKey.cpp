/*
 * Turns one press of Escape or a pad's B into at most one action. Update tries the targets in a
 * fixed order and returns as soon as one has used the press, so the same press never closes a
 * panel and quits as well.
 */
#include "game/screens/EscapeKey.h"

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"

#include "game/screens/AdvertPanel.h"
#include "game/screens/LeaderboardPanel.h"

namespace VarnelGames {

void EscapeKey::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("advertPanel", advertPanel);
    v.Field("leaderboardPanel", leaderboardPanel);
    v.Field("playButton", playButton);
}

bool EscapeKey::BackAsked(const engine::Input& input) {
    return input.GetKeyDown("escape") || input.GetKeyDown("pad_b");
}

void EscapeKey::Update() {
    engine::Engine& e = engine::Engine::Current();
    if (!BackAsked(e.GetInput())) return;
    // The topmost panel first: an advert can show over the leaderboard, never the other way.
    if (AdvertPanel* advert = advertPanel.Get(); advert && advert->CloseByKey()) return;
    // CloseByKey answers false when the board is not open, and the press then falls through to the
    // quit check.
    if (LeaderboardPanel* board = leaderboardPanel.Get(); board && board->CloseByKey()) return;
    if (engine::UIButton* play = playButton.Get(); play && play->IsInteractableNow()) e.RequestQuit();
}

}  // namespace VarnelGames
