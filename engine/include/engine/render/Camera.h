#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/CameraView.h"
#include "engine/render/Sprite.h"
#include "engine/render/ViewMapping.h"

namespace engine {

class Engine;

// An orthographic camera looking down the z axis at its object's position. It always sees a
// 9:16 portrait box, `orthographicSize` world units from the middle to the top; the object's
// angle and scale do not turn or zoom it. The background colour fills the box before sprites.
// Where the output is not 9:16, the bars beside the view show the letterbox picture, tinted: at
// its size in the world, edge to edge outwards from the view, every other copy mirrored so that
// the art runs on across the view's edges. A wide window frames the game in its own art rather
// than in black; on a portrait screen, where the widgets fill the bars too (see ViewMapping), the
// picture is untinted and reads as one backdrop. Without a picture the bars keep the renderer's
// letterbox colour.
class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    // --- settings on the scene object ---
    float orthographicSize = 5.0f;
    Color backgroundColor = Color::Black();
    // Its size in world units (the view's own 9 x 16 for a backdrop); empty: plain bars.
    Sprite letterboxPicture;
    Color letterboxTint = Color::White();

    // The camera that draws: the first live, active and enabled one of the loaded scenes (the
    // active scene first, then the persistent one). Null when there is none.
    static Camera* Main();
    static Camera* Main(Engine& engine);

    CameraView View() const;

    // Viewport: (0, 0) bottom-left to (1, 1) top-right of the 9:16 view; z is kept.
    Vector3 WorldToViewportPoint(Vector3 world) const { return View().WorldToViewport(world); }
    Vector3 ViewportToWorldPoint(Vector3 viewport) const { return View().ViewportToWorld(viewport); }

    // The view placed in an output of this many pixels (bars included), for drawing and for
    // turning pointer pixels into view and world points.
    ViewMapping MappingFor(int outputWidth, int outputHeight) const {
        return ViewMapping::Fit(outputWidth, outputHeight, View());
    }
    Vector2 ViewportToPixel(Vector2 viewport, int outputWidth, int outputHeight) const {
        return MappingFor(outputWidth, outputHeight).ViewToPixel(viewport);
    }
    Vector2 PixelToViewport(Vector2 pixel, int outputWidth, int outputHeight) const {
        return MappingFor(outputWidth, outputHeight).PixelToView(pixel);
    }

    void DeclareSettings(SettingsVisitor& v) override;
};

}  // namespace engine
