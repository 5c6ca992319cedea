#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/PixelRect.h"

namespace engine {

class Image;

// Where a line of text stands against its object's position.
enum class TextAlign : uint8_t { Left, Centre, Right };

// How much of a picture, an image or a rectangle shows: all of it, a part cut across or up
// from one edge, or a sector swept round the centre from one edge's middle (a countdown).
enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal from Left or Right, Vertical from Bottom or Top (the other two
// read as Left and Bottom), Radial360 from the middle of any edge.
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

// One thing to draw this frame, in output pixels, as a Drawable hands it to the renderer: a
// picture, a flat rectangle, an image or a line of text. Items are drawn by sorting layer, then
// by order within it, then by the creation of the drawable that made them (a widget's: its
// canvas's), then by a widget's place in its canvas's tree, then in the order they were added.
// An item only points at what it draws (a picture id, an image, a text), so that filling the
// list allocates nothing; what it points at lives at least as long as the frame.
struct DrawItem {
    enum class Kind : uint8_t { Picture, Rect, Image, Text };

    Kind kind = Kind::Rect;
    int layer = 0;
    int order = 0;
    uint64_t serial = 0;     // the drawable's creation serial (a widget's: its canvas's)
    uint32_t treeOrder = 0;  // a widget's place in its canvas's tree walk; 0 in the world
    uint32_t sequence = 0;   // set by DrawList: the order items were added in

    Vector2 centre;       // output pixels, y down
    int pixelWidth = 0;   // the size drawn, in whole pixels, before turning
    int pixelHeight = 0;  // (text: unused, its raster decides)
    // Picture: the size it is rasterised at when that is not the size drawn (0: the size drawn).
    // A widget in passing motion, a pop or a pressed button, keeps the raster of its size at rest
    // and is drawn from it stretched, rather than rasterised again at every size it passes.
    int rasterWidth = 0;
    int rasterHeight = 0;
    // Text: its raster, made at the size at rest, is drawn at this scale (1: pixel for pixel).
    float textScale = 1.0f;
    float angle = 0.0f;  // degrees counter-clockwise, in [0, 360)
    bool flipX = false;
    bool flipY = false;
    Color color = Color::White();  // multiplies the raster; alpha fades it

    // A widget's: drawn wherever the widgets reach (ViewMapping::FillRect), not only in the view.
    bool onCanvas = false;
    // Drawn only inside `clip` (output pixels), as a scroll view's content is.
    bool clipped = false;
    PixelRect clip;

    // Picture, Image, Rect: how much of it shows (see FillMethod); upright items only.
    FillMethod fill = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;  // Radial360: the sweep's way round on screen
    float fillAmount = 1.0f;    // 0 shows nothing, 1 all

    uint32_t picture = 0;                 // Picture: the interned picture name (Sprite::Id)
    const Image* image = nullptr;         // Image
    const std::string* text = nullptr;    // Text: UTF-8
    int fontPixels = 0;                   // Text: the font's size in output pixels
    bool bold = false;                    // Text
    TextAlign align = TextAlign::Centre;  // Text: which end of the line `centre.x` is
};

}  // namespace engine
