/*
 * Answers a fixed yes: here rasters last from one run to the next.
 */
#include "engine/platform/RasterKeeping.h"

namespace engine {

bool RastersKeptBetweenRuns() { return true; }

}  // namespace engine
