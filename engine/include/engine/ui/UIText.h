#pragma once
#include <string>

#include "engine/render/DrawItem.h"
#include "engine/ui/FreshOnCopy.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

// A line of text (UTF-8) in its rect: `fontSize` in canvas units, rendered at the real pixel
// size it is drawn at (so it is crisp on any screen), vertically centred in the rect and placed
// across it by `alignment`; regular or bold DejaVu Sans, tinted by `color`. With `bestFit` the
// font shrinks, down to `minFontSize`, until the line fits the rect's width; below that it
// overflows. A text is no raycast target unless asked to be: a label never takes a press
// meant for what lies under it.
class UIText : public UIGraphic {
    ENGINE_COMPONENT(UIText)
public:
    UIText() { raycastTarget = false; }
    explicit UIText(std::string line, float size = 40.0f) : UIText() {
        text = std::move(line);
        fontSize = size;
    }

    // --- settings on the scene object ---
    std::string text;
    float fontSize = 40.0f;
    bool bold = false;
    TextAlign alignment = TextAlign::Centre;
    bool bestFit = false;
    float minFontSize = 10.0f;
    // The name the trace gives it (its field's name, "stateText"); empty: not traced.
    std::string traceName;

    // Now, through the engine's current output: the font size it draws at (canvas units;
    // `fontSize` unless best fit shrank it), and the width its line takes at that size (canvas
    // units, to compare with its rect's). 0 when it is in no canvas or draws nothing.
    float FontSizeUsed() const;
    float MeasuredWidth() const;

    void Submit(DrawList& list, const ViewMapping& mapping) const override;
    void DeclareSettings(SettingsVisitor& v) override;

    // What the trace said of it last (UIEventSystem's trace).
    struct Traced {
        bool visible = false;
        std::string text;
        uint64_t seen = 0;  // the trace's last check that met it
    };

private:
    friend class UITraceWatcher;
    // The size chosen for one line, box and font, kept until one of them changes, so that a
    // steady frame measures nothing.
    struct Fit {
        bool valid = false;
        std::string text;
        bool bold = false;
        bool bestFit = false;
        int fontPixels = 0;
        int minPixels = 0;
        int boxPixels = 0;
        int chosenPixels = 0;
        int measuredPixels = -1;  // -1: not measured yet
    };
    // The font pixels to draw at for a box `boxPixels` wide; measures the line at them when asked.
    int Choose(int fontPixels, int minPixels, int boxPixels, bool measure) const;
    // Font pixels and box width for `pixelsPerUnit`; false when too small to show.
    bool Sizes(float pixelsPerUnit, int& fontPixels, int& minPixels) const;
    bool Now(float& pixelsPerUnit, int& chosenPixels) const;

    mutable FreshOnCopy<Fit> fit_;
    FreshOnCopy<Traced> traced_;
};

}  // namespace engine
