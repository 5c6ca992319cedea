/*
 * Makes a WebShareSheet and hands its ownership to ShareSheet::Install.
 */
#include "app/PlatformShareSheet.h"

#include <memory>

#include "app/web/WebShareSheet.h"

namespace whirlwood {

void InstallPlatformShareSheet() { VarnelGames::ShareSheet::Install(std::make_unique<WebShareSheet>()); }

}  // namespace whirlwood
