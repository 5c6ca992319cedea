#pragma once
#include "engine/render/Image.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

// An image made at run time (a screenshot) shown over its rect, its pixels scaled to it and
// multiplied by `color`. An empty image draws nothing; the rect still takes presses.
class UIRawImage : public UIGraphic {
    ENGINE_COMPONENT(UIRawImage)
public:
    UIRawImage() = default;
    explicit UIRawImage(Image picture) : texture(std::move(picture)) {}

    // --- settings on the scene object ---
    Image texture;

    void Submit(DrawList& list, const ViewMapping& mapping) const override;
};

}  // namespace engine
