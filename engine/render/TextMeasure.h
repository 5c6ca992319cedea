#pragma once
#include <string>

namespace engine {

// The width a line of text takes when drawn, measured in the fonts the renderer draws it in
// (regular or bold DejaVu Sans at a size in pixels), without drawing and without a drawing
// target: a widget that must fit its box measures before anything is on screen.
class TextMeasure {
public:
    // Output pixels; 0 for empty text, a size below 1, or when the font cannot be opened.
    static int WidthPixels(const std::string& text, bool bold, int fontPixels);
};

}  // namespace engine
