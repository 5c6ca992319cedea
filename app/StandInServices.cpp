/*
 * Casts each service in use to its desktop class at every call; when another class is in use, the
 * pointer cast gives null, which is returned as it is or turned into false.
 */
#include "app/StandInServices.h"

#include "game/mobile/DesktopAdverts.h"
#include "game/mobile/DesktopGameServices.h"
#include "game/mobile/DesktopShareSheet.h"
#include "game/mobile/MobileServices.h"
#include "game/mobile/ShareSheet.h"

namespace whirlwood {

VarnelGames::DesktopAdverts* StandInAdverts() {
    return dynamic_cast<VarnelGames::DesktopAdverts*>(&VarnelGames::MobileServices::Ads());
}

bool LeaderboardOpen() {
    auto* games = dynamic_cast<VarnelGames::DesktopGameServices*>(&VarnelGames::MobileServices::Games());
    // The null test must come first.
    return games && games->LeaderboardOpen();
}

bool ShareNoticeShown() {
    auto* sheet = dynamic_cast<VarnelGames::DesktopShareSheet*>(&VarnelGames::ShareSheet::Current());
    return sheet && sheet->Notice();
}

}  // namespace whirlwood
