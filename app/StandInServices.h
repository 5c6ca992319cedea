#pragma once

namespace VarnelGames {
class DesktopAdverts;
}

namespace whirlwood {

// What the desktop stand-ins of the phone's services show now, for the tour and the soak, which
// find their way through the screens by it. All false (null) under any other services.

// The stand-in adverts, when they are the ones in use.
VarnelGames::DesktopAdverts* StandInAdverts();
// The stand-in leaderboard's panel is open.
bool LeaderboardOpen();
// The stand-in share sheet's notice is up.
bool ShareNoticeShown();

}  // namespace whirlwood
