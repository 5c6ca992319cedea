#pragma once
#include "engine/render/FontLookup.h"

namespace engine {

// Whether the face's file is a face SDL_ttf can draw: the one test every font lookup, the
// desktop's and the page's, puts a candidate to.
bool FontFaceOpens(const FontFace& face);

}  // namespace engine
