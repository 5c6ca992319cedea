#pragma once
#include "engine/math/Vector2.h"
#include "engine/render/ViewMapping.h"
#include "engine/ui/SafeAreaInsets.h"
#include "engine/ui/UIBox.h"

namespace engine {

// Where a canvas lies on the output: the safe view (what the widgets may fill, the whole of a
// portrait output or the 9:16 view of a landscape one, less what the safe-area insets keep clear) and the
// scale from canvas units to output pixels, chosen so that the 720 x 1280 reference layout fits it whole. The
// canvas is as large as the safe view in canvas units, so stretched anchors reach its edges and fixed sizes
// keep their shape.
struct CanvasMetrics {
    static constexpr float kReferenceWidth = 720.0f;
    static constexpr float kReferenceHeight = 1280.0f;

    UIBox safePixels;    // output pixels, y down
    float scale = 0.0f;  // output pixels per canvas unit; 0: nothing can show
    Vector2 size;        // the canvas in canvas units

    static CanvasMetrics Of(const ViewMapping& mapping, const SafeAreaInsets& insets);

    // A box in canvas units (y up from the canvas's bottom-left) as output pixels (y down).
    UIBox ToPixels(const UIBox& canvas) const;
    Vector2 ToPixels(Vector2 canvas) const;
    // An output pixel position in canvas units.
    Vector2 ToCanvas(Vector2 pixel) const;
};

}  // namespace engine
