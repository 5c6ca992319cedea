#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// What an orthographic camera sees: a 9:16 portrait box of world space around a centre. The game
// is portrait on every screen, so the aspect never follows the window; a window of another shape
// shows the same box with bars beside it (see ViewMapping).
//
// Viewport coordinates run from (0, 0) at the bottom-left of the box to (1, 1) at its top-right;
// depth passes through untouched.
struct CameraView {
    static constexpr float kAspect = 9.0f / 16.0f;  // width over height

    Vector2 centre;
    float orthographicSize = 5.0f;  // half the view height, in world units

    float HalfHeight() const { return orthographicSize; }
    float HalfWidth() const { return orthographicSize * kAspect; }

    Vector3 WorldToViewport(Vector3 world) const;
    Vector3 ViewportToWorld(Vector3 viewport) const;
};

}  // namespace engine
