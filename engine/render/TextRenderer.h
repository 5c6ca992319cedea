#pragma once
#include <string>

#include "engine/math/Vector2.h"
#include "engine/render/Drawable.h"

namespace engine {

// A line of text at its object's position, upright whatever the object's angle: the font is
// rendered at the real pixel size it is drawn at, so the text is as crisp as the screen allows.
// `fontSize` is the font's size in world units (scaled by the object's lossy scale, like a
// sprite), or in output pixels when `sizeInPixels` is set. The line is centred on the position
// vertically; `align` says which of its ends (or its middle) stands on it. Regular or bold
// DejaVu Sans.
class TextRenderer : public Drawable {
    ENGINE_COMPONENT(TextRenderer)
public:
    // The largest font size, in pixels, text is rendered at; larger sizes are drawn at this one.
    static constexpr int kLargestFontPixels = 512;

    TextRenderer() = default;
    TextRenderer(std::string line, float size, int order = 0) : text(std::move(line)), fontSize(size) {
        sortingOrder = order;
    }

    // --- settings on the scene object ---
    std::string text;  // UTF-8
    float fontSize = 0.5f;
    bool sizeInPixels = false;
    bool bold = false;
    TextAlign align = TextAlign::Centre;
    Vector2 offset;  // a point in the object's own space the line stands on

    // The font's size in output pixels through `mapping`; 0 when too small to show.
    int FontPixels(const ViewMapping& mapping) const;

    void Submit(DrawList& list, const ViewMapping& mapping) const override;
};

}  // namespace engine
