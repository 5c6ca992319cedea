#pragma once
#include "engine/math/Vector2.h"
#include "engine/render/DrawItem.h"

namespace engine {

// The part of an upright rectangle that a fill shows, as a convex fan of points in output
// pixels (y down) with the texture coordinate of each: triangles (0, i, i + 1). A radial fill's
// first point is the centre, then the rim from where the sweep starts, round every corner it
// passes, to where it ends; an edge fill is the four corners of the part that shows.
struct FillShape {
    // The centre, the start, four corners and the end.
    static constexpr int kMaxPoints = 7;

    Vector2 points[kMaxPoints];
    Vector2 uv[kMaxPoints];  // 0..1 across the whole rectangle, from its top-left
    int count = 0;           // below 3: nothing shows

    // `centre`, `width` and `height` in output pixels; `amount` 0..1 (outside clamped).
    static FillShape Of(Vector2 centre, float width, float height, FillMethod method, FillOrigin origin,
                        bool clockwise, float amount);
};

}  // namespace engine
