#pragma once
#include <memory>

#include "game/mobile/AdvertMode.h"
#include "game/mobile/Adverts.h"
#include "game/mobile/GameServices.h"
#include "game/mobile/UrlOpener.h"

namespace VarnelGames {

// Where the game finds the mobile-services package and the URL opener: one of each for the
// process, behind their interfaces, so that a phone build installs its own. The app's session
// installs the desktop stand-ins; until something is installed, headless ones serve (adverts
// always ready, a local sign-in, an opener that opens nothing), so a test needs no set-up.
class MobileServices {
public:
    static Adverts& Ads();
    static GameServices& Games();
    static UrlOpener& Urls();

    // Null puts the headless default back.
    static void InstallAdverts(std::unique_ptr<Adverts> adverts);
    static void InstallGameServices(std::unique_ptr<GameServices> games);
    static void InstallUrlOpener(std::unique_ptr<UrlOpener> urls);

    // The desktop stand-ins: adverts behaving as `mode` asks, and an opener that opens the
    // browser only when the game plays in a window.
    static void InstallDesktop(AdvertMode mode, bool window);
    // Everything back to the headless defaults, for the next session of the process.
    static void Reset();
};

}  // namespace VarnelGames
