/*
 * Picks the whole pixel size a text is rasterised at and puts the text on the draw list. Sizes
 * turns font sizes in canvas units into pixels, and Choose shrinks the result to the box's width
 * when bestFit is set. Drawing and the size queries both go through these two and share the result
 * cached in fit_, so an unchanged text is not measured again.
 */
#include "engine/ui/UIText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILayoutNode.h"

#include "render/DrawList.h"
#include "render/TextMeasure.h"
#include "render/TextRenderer.h"

namespace engine {

bool UIText::Sizes(float pixelsPerUnit, int& fontPixels, int& minPixels) const {
    float px = fontSize * pixelsPerUnit;
    if (!(px >= 1.0f)) return false;  // NaN too
    // Capped before rounding, so that a huge font size cannot overflow the int.
    fontPixels =
        static_cast<int>(std::lround(std::min(px, static_cast<float>(TextRenderer::kLargestFontPixels))));
    // The least size stays between 1 and fontPixels, which Choose needs for its clamp. At 2 pixels
    // per unit, sizes of 20 and 12 give 40 and 24; a least size of 50 would come down to 40.
    float least = minFontSize * pixelsPerUnit;
    minPixels =
        least >= 1.0f ? static_cast<int>(std::lround(std::min(least, static_cast<float>(fontPixels)))) : 1;
    return true;
}

int UIText::Choose(int fontPixels, int minPixels, int boxPixels, bool measure) const {
    Fit& f = fit_.value;
    // The box counts only under bestFit: without it a change of width leaves the cached size
    // standing.
    bool same = f.valid && f.text == text && f.bold == bold && f.bestFit == bestFit &&
                f.fontPixels == fontPixels && f.minPixels == minPixels &&
                (!bestFit || f.boxPixels == boxPixels);
    if (!same) {
        f.valid = true;
        f.text = text;
        f.bold = bold;
        f.bestFit = bestFit;
        f.fontPixels = fontPixels;
        f.minPixels = minPixels;
        f.boxPixels = boxPixels;
        f.chosenPixels = fontPixels;
        // Below zero means not measured yet.
        f.measuredPixels = -1;
        if (bestFit) {
            int width = TextMeasure::WidthPixels(text, bold, fontPixels);
            if (width > boxPixels && width > 0) {
                // Width grows about in step with the size: a first guess, then down a pixel at a
                // time while hinting still makes it too wide.
                int guess = static_cast<int>(std::floor(static_cast<double>(fontPixels) * boxPixels / width));
                // Say 40 pixels measure 300 wide in a box of 200: the guess is 26. If that still
                // measures 203, 25 is tried, and so on. The search stops at minPixels even when
                // the text is still too wide there.
                int size = std::clamp(guess, minPixels, fontPixels);
                width = TextMeasure::WidthPixels(text, bold, size);
                while (size > minPixels && width > boxPixels)
                    width = TextMeasure::WidthPixels(text, bold, --size);
                f.chosenPixels = size;
            }
            // Whichever way was taken, width now belongs to chosenPixels.
            f.measuredPixels = width;
        }
    }
    // Without bestFit the width is measured only when asked for; Submit does not ask, so drawing
    // such a text costs no measuring.
    if (measure && f.measuredPixels < 0)
        f.measuredPixels = TextMeasure::WidthPixels(text, bold, f.chosenPixels);
    return f.chosenPixels;
}

bool UIText::Now(float& pixelsPerUnit, int& chosenPixels) const {
    if (text.empty()) return false;
    UIEventSystem& ui = UIEventSystem::Of(Owner().GetEngine());
    CanvasMetrics metrics = ui.CurrentMetrics();
    UILayoutNode n = UILayoutNode::Resolve(Owner(), metrics);
    if (!n.canvas) return false;
    pixelsPerUnit = metrics.scale * std::fabs(n.placed.scale.y);
    int fontPixels = 0;
    int minPixels = 0;
    if (!Sizes(pixelsPerUnit, fontPixels, minPixels)) return false;
    float box = n.PlacedRect().width * metrics.scale;
    // Asking for the measure here is what lets MeasuredWidth read measuredPixels straight after
    // Now succeeds.
    chosenPixels = Choose(fontPixels, minPixels, static_cast<int>(std::lround(box)), true);
    return true;
}

float UIText::FontSizeUsed() const {
    float ppu = 0.0f;
    int chosen = 0;
    // Back in canvas units: 26 pixels chosen at 2 pixels per unit are a size of 13.
    return Now(ppu, chosen) ? static_cast<float>(chosen) / ppu : 0.0f;
}

float UIText::MeasuredWidth() const {
    float ppu = 0.0f;
    int chosen = 0;
    if (!Now(ppu, chosen)) return 0.0f;
    return static_cast<float>(fit_->measuredPixels) / ppu;
}

void UIText::Submit(DrawList& list, const ViewMapping& mapping) const {
    if (text.empty()) return;
    Placement p;
    if (!Place(mapping, p)) return;
    int fontPixels = 0;
    int minPixels = 0;
    // In passing motion the text keeps the size it has at rest and its raster is stretched.
    if (!Sizes(p.pixelsPerUnit.y / p.motion.y, fontPixels, minPixels)) return;
    // The box's width has the motion divided out as well, so the cache's key holds still while the
    // widget is stretched, and the fit is not searched again each frame.
    int chosen =
        Choose(fontPixels, minPixels, static_cast<int>(std::lround(p.pixels.width / p.motion.x)), false);
    DrawItem item;
    if (!MakeWidgetItem(DrawItem::Kind::Text, p, p.pixels, item)) return;
    item.flipX = item.flipY = false;
    // The item points at this component's own string, so the string has to outlive the item's use.
    item.text = &text;
    item.fontPixels = chosen;
    item.textScale = p.motion.y;
    item.bold = bold;
    item.align = alignment;
    // The x is that of the edge the text is aligned to, or the middle; the y is the middle in each
    // case.
    item.centre = {alignment == TextAlign::Left    ? p.pixels.x
                   : alignment == TextAlign::Right ? p.pixels.XMax()
                                                   : p.pixels.Centre().x,
                   p.pixels.Centre().y};
    list.Add(item);
}

void UIText::DeclareSettings(SettingsVisitor& v) {
    UIGraphic::DeclareSettings(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("bold", bold);
    v.Field("bestFit", bestFit);
    v.Field("minFontSize", minFontSize);
    v.Field("traceName", traceName);
}

}  // namespace engine
