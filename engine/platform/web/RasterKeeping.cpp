#include "engine/platform/RasterKeeping.h"

namespace engine {

// The page's cache folder is in memory only: nothing of it is there at the next visit.
bool RastersKeptBetweenRuns() { return false; }

}  // namespace engine
