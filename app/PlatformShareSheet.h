#pragma once

namespace whirlwood {

// Puts the platform's own share sheet in use where the app has one for it (in a browser, the
// page's: see WebShareSheet); on a desktop the game's stand-in stays.
void InstallPlatformShareSheet();

}  // namespace whirlwood
