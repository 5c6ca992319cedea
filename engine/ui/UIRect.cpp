/*
 * Sets a rect's fields for two common placements, and answers where it lies by asking the engine's
 * event system. No result is kept here: each query asks again. A node without a canvas gives an
 * empty box for the layout and placed rects, and counts as not visible.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILayoutNode.h"

namespace engine {

void UIRect::Place(Vector2 anchorAndPivot, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

void UIRect::Stretch(float inset) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    // Added to an anchor box that fills the parent: inset 10 in a parent 400 wide gives -20, so
    // 380, and the centred pivot leaves 10 on each side.
    sizeDelta = {-2.0f * inset, -2.0f * inset};
}

UIBox UIRect::Rect() const {
    UILayoutNode n = UIEventSystem::Of(Owner().GetEngine()).NodeOf(Owner());
    return n.canvas ? n.rect : UIBox{};
}

UIBox UIRect::PlacedRect() const {
    UILayoutNode n = UIEventSystem::Of(Owner().GetEngine()).NodeOf(Owner());
    return n.canvas ? n.PlacedRect() : UIBox{};
}

UIBox UIRect::PixelRect() const { return UIEventSystem::Of(Owner().GetEngine()).PixelRectOf(Owner()); }

UIBox UIRect::ViewRect() const {
    UIEventSystem& ui = UIEventSystem::Of(Owner().GetEngine());
    return ui.PixelsToView(ui.PixelRectOf(Owner()));
}

Canvas* UIRect::GetCanvas() const {
    return const_cast<Canvas*>(UIEventSystem::Of(Owner().GetEngine()).NodeOf(Owner()).canvas);
}

bool UIRect::Visible() const {
    UILayoutNode n = UIEventSystem::Of(Owner().GetEngine()).NodeOf(Owner());
    return n.canvas && n.canvas->Showing() && Owner().ActiveInHierarchy() && n.Shows();
}

}  // namespace engine
