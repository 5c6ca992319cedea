/*
 * Does nothing, so whichever share sheet was in place before the call stays.
 */
#include "app/PlatformShareSheet.h"

namespace whirlwood {

void InstallPlatformShareSheet() {}

}  // namespace whirlwood
