#pragma once
#include "engine/render/Drawable.h"
#include "engine/ui/CanvasMetrics.h"

namespace engine {

// The root of a tree of widgets. It maps a 720 x 1280 reference layout onto the safe view (see
// CanvasMetrics) and draws every widget of its tree on its own sorting layer, above the world
// (which draws on layer 0): parents under their children, earlier siblings under later ones,
// in the order of the tree as it stands, whenever its objects were made. Of two canvases the
// higher sorting layer (then order, then the later made) draws on top and takes presses first.
//
// A disabled canvas, or one on an inactive object, draws nothing and takes no press. A canvas
// below another starts a tree of its own. The canvas draws nothing itself.
class Canvas : public Drawable {
    ENGINE_COMPONENT(Canvas)
public:
    static constexpr int kDefaultSortingLayer = 100;

    Canvas() { sortingLayer = kDefaultSortingLayer; }
    Canvas(const Canvas& other) = default;

    // Where the canvas lies now (the engine's current output and safe area).
    CanvasMetrics Metrics() const;
    // Its size in canvas units now: 720 x 1280 on a 9:16 safe view, wider or taller otherwise.
    Vector2 Size() const { return Metrics().size; }
    // Output pixels per canvas unit now.
    float Scale() const { return Metrics().scale; }
    // Active in the hierarchy and enabled: its widgets draw and take presses.
    bool Showing() const { return IsActiveAndEnabled(); }

    void Submit(DrawList&, const ViewMapping&) const override {}
    void DeclareSettings(SettingsVisitor& v) override;

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace engine
