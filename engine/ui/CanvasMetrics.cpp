/*
 * Fits a reference-sized canvas into the part of the output that both the view and the safe area
 * cover, and converts between canvas units and output pixels. Of finds that area and derives scale
 * and size from it; the ToPixels and ToCanvas conversions work from the stored area and scale.
 * Canvas y grows upwards from the area's bottom, pixel y downwards.
 */
#include "engine/ui/CanvasMetrics.h"

#include <algorithm>

namespace engine {

CanvasMetrics CanvasMetrics::Of(const ViewMapping& mapping, const SafeAreaInsets& insets) {
    CanvasMetrics m;
    // The insets are measured from the output's edges: bars that letterbox the view may already
    // cover a notch, and then the view loses nothing to it.
    UIBox view{static_cast<float>(mapping.fillX), static_cast<float>(mapping.fillY),
               static_cast<float>(mapping.fillWidth), static_cast<float>(mapping.fillHeight)};
    float left = static_cast<float>(std::max(insets.left, 0));
    float top = static_cast<float>(std::max(insets.top, 0));
    UIBox safeOutput{
        left, top,
        static_cast<float>(mapping.outputWidth) - left - static_cast<float>(std::max(insets.right, 0)),
        static_cast<float>(mapping.outputHeight) - top - static_cast<float>(std::max(insets.bottom, 0))};
    m.safePixels = view.Intersect(safeOutput);
    if (m.safePixels.Empty()) return m;
    // The smaller ratio wins, so the whole reference size fits and the other axis gains canvas
    // units.
    m.scale = std::min(m.safePixels.width / kReferenceWidth, m.safePixels.height / kReferenceHeight);
    m.size = {m.safePixels.width / m.scale, m.safePixels.height / m.scale};
    return m;
}

UIBox CanvasMetrics::ToPixels(const UIBox& c) const {
    return {safePixels.x + c.x * scale, safePixels.YMax() - c.YMax() * scale, c.width * scale,
            c.height * scale};
}

Vector2 CanvasMetrics::ToPixels(Vector2 c) const {
    return {safePixels.x + c.x * scale, safePixels.YMax() - c.y * scale};
}

Vector2 CanvasMetrics::ToCanvas(Vector2 p) const {
    // Metrics of an empty area would divide by zero here; such points become the origin.
    if (!(scale > 0.0f)) return {};
    return {(p.x - safePixels.x) / scale, (safePixels.YMax() - p.y) / scale};
}

}  // namespace engine
