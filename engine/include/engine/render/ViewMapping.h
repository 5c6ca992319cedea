#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/CameraView.h"
#include "engine/render/PixelRect.h"

namespace engine {

// Where the 9:16 view sits in an output of some pixel size, and how view, world and pixel
// coordinates turn into each other there. A wider output gets bars left and right, a taller one
// bars above and below: the view is centred, as large as fits, and never shows more world.
// On a portrait output (a phone, a tablet) the screen's own furnishings, the widgets and the
// backdrop, still reach its edges: only the playfield keeps to the view. A landscape output keeps
// them to the view too, since a portrait layout stretched across a desktop window would not read.
//
// Pixels count from the top-left corner of the output, y downwards, like SDL's; a pixel's centre
// is at +0.5. View coordinates count from the bottom-left of the view, y upwards, 0..1 inside it.
struct ViewMapping {
    int outputWidth = 0;
    int outputHeight = 0;
    int viewX = 0;  // the view's rectangle in output pixels
    int viewY = 0;
    int viewWidth = 0;
    int viewHeight = 0;
    int fillX = 0;  // where the widgets and the backdrop reach, in output pixels
    int fillY = 0;
    int fillWidth = 0;
    int fillHeight = 0;
    CameraView camera;

    static ViewMapping Fit(int outputWidth, int outputHeight, CameraView camera = {});

    PixelRect ViewRect() const { return {viewX, viewY, viewWidth, viewHeight}; }
    PixelRect FillRect() const { return {fillX, fillY, fillWidth, fillHeight}; }
    // True where the furnishings reach beyond the view (into what would be bars).
    bool FillsBeyondView() const { return fillWidth > viewWidth || fillHeight > viewHeight; }
    // The same, with the furnishings kept to the view as on a 9:16 output.
    ViewMapping KeptToView() const;
    bool Empty() const { return viewWidth <= 0 || viewHeight <= 0; }

    Vector2 ViewToPixel(Vector2 view) const;
    Vector2 PixelToView(Vector2 pixel) const;
    // True for a pixel position inside the view, false in the bars.
    bool ContainsPixel(Vector2 pixel) const;

    Vector2 WorldToPixel(Vector3 world) const;
    Vector3 PixelToWorld(Vector2 pixel, float z = 0.0f) const;
    // Output pixels per world unit, the same across and up.
    float PixelsPerUnit() const;
};

}  // namespace engine
