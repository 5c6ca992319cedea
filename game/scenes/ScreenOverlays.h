#pragma once
#include "engine/core/SceneObject.h"

namespace VarnelGames {

class AdvertPanel;
class LeaderboardPanel;

// The panels drawn over the whole game screen for what a phone would show itself: the desktop's
// stand-in adverts (a banner strip, a full-screen advert with its close button) and its
// leaderboard screen. Each swallows the presses that fall on it.
struct ScreenOverlays {
    AdvertPanel* adverts = nullptr;
    LeaderboardPanel* leaderboard = nullptr;
};

// Adds them as the last children of `canvas`, so they draw on top of everything else in it.
ScreenOverlays BuildScreenOverlays(engine::SceneObject& canvas);

}  // namespace VarnelGames
