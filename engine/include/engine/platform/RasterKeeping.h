#pragma once

namespace engine {

// Whether a window's rasterised pictures are worth keeping in files for its next start. On the
// desktop they are: the next start uploads them instead of rasterising again. A page's files
// live in its memory and go with it, so there a kept raster only doubles what the picture holds.
bool RastersKeptBetweenRuns();

}  // namespace engine
