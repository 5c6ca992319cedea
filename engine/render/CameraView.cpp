#include "engine/render/CameraView.h"

namespace engine {

Vector3 CameraView::WorldToViewport(Vector3 world) const {
    // A camera of size 0 sees nothing; everything sits at the middle rather than at infinity.
    float w = 2.0f * HalfWidth();
    float h = 2.0f * HalfHeight();
    if (w <= 0.0f || h <= 0.0f) return {0.5f, 0.5f, world.z};
    return {(world.x - centre.x) / w + 0.5f, (world.y - centre.y) / h + 0.5f, world.z};
}

Vector3 CameraView::ViewportToWorld(Vector3 viewport) const {
    return {centre.x + (viewport.x - 0.5f) * 2.0f * HalfWidth(),
            centre.y + (viewport.y - 0.5f) * 2.0f * HalfHeight(), viewport.z};
}

}  // namespace engine
