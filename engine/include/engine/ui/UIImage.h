#pragma once
#include "engine/render/DrawItem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

// A picture in its rect, rasterised from its SVG at the pixel size it is drawn at, or a flat
// colour when it has no picture; `color` tints it and fades it with its alpha.
//
// - `preserveAspect`: the picture keeps the shape of its sprite's size, as large as fits,
//   centred in the rect.
// - `fillMethod` shows only part of it: `fillAmount` (0..1) of it, cut across from the left
//   or right (Horizontal), up from the bottom or down from the top (Vertical), or swept round
//   the centre from the middle of the `fillOrigin` edge, clockwise or not (Radial360: a
//   countdown). A fill amount of 0 draws nothing; the rect still takes presses.
// - `fillsScreen`: drawn over all that the widgets may reach, the strips the safe-area insets
//   keep clear too, wherever its rect lies; the rect still says where it takes presses. A
//   panel's shade reaches the real edges while the panel's buttons and texts keep clear of a
//   notch.
class UIImage : public UIGraphic {
    ENGINE_COMPONENT(UIImage)
public:
    UIImage() = default;
    explicit UIImage(Sprite picture) : sprite(std::move(picture)) {}

    // --- settings on the scene object ---
    Sprite sprite;  // empty: a flat colour
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    bool fillClockwise = true;
    bool fillsScreen = false;

    void Submit(DrawList& list, const ViewMapping& mapping) const override;
    void DeclareSettings(SettingsVisitor& v) override;
};

}  // namespace engine
