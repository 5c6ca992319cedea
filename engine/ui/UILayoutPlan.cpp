/*
 * Keeps a flat list of layout steps, so that a frame with unchanged trees need not walk them. Run
 * records the list again when the canvases or their trees differ from those last taken, then
 * replays it. Recording also numbers the graphics for drawing. Being enabled or active is tested
 * in the replay, so toggling needs no new list.
 */
#include "engine/ui/UILayoutPlan.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIGridLayout.h"
#include "engine/ui/UIScrollView.h"

#include "ui/UITreeWalk.h"

namespace engine {

void UILayoutPlan::Run(const std::vector<Canvas*>& canvases) {
    if (!trees_.Same(canvases)) Record(canvases);
    Replay();
}

void UILayoutPlan::Record(const std::vector<Canvas*>& canvases) {
    // Room kept from one recording to the next: a steady frame allocates nothing.
    steps_.clear();
    scrolls_.clear();
    for (Canvas* c : canvases) {
        uint32_t order = 0;
        Walk(c->Owner(), order);
    }
    trees_.Take(canvases);
}

void UILayoutPlan::Walk(SceneObject& object, uint32_t& order) {
    // An object's own scroll views are pushed before its children add theirs, so they form one
    // unbroken range, counted before the descent.
    auto firstScroll = static_cast<uint32_t>(scrolls_.size());
    for (const auto& c : object.Components()) {
        Component* component = c.get();
        if (!component->IsAlive()) continue;
        const uint8_t kinds = component->Kinds<UIGraphic, UIGridLayout, UIScrollView>();
        if (kinds & 1) {
            // Parents are numbered before their children and the count starts at 1 in each canvas,
            // so later graphics lie on top.
            static_cast<UIGraphic*>(component)->treeOrder_ = ++order;
        } else if (kinds & 2) {
            steps_.push_back({&object, static_cast<UIGridLayout*>(component), 0, 0});
        } else if (kinds & 4) {
            scrolls_.push_back(static_cast<UIScrollView*>(component));
        }
    }
    auto scrollCount = static_cast<uint32_t>(scrolls_.size()) - firstScroll;
    for (Transform* child : object.GetTransform().Children()) {
        SceneObject& c = child->Owner();
        // A nested canvas is left out, because it numbers its graphics from its own start.
        if (c.IsAlive() && !HoldsCanvas(c)) Walk(c, order);
    }
    // Added after the children, while grids are added before them: a scroll view clamps once the
    // grids inside it have set their height.
    if (scrollCount > 0) steps_.push_back({&object, nullptr, firstScroll, scrollCount});
}

void UILayoutPlan::Replay() {
    for (const Step& step : steps_) {
        // Active in the hierarchy is what the walk down from the canvas finds: every object on
        // the way active itself.
        if (step.grid) {
            if (step.grid->Enabled() && step.object->ActiveInHierarchy()) step.grid->Arrange();
            continue;
        }
        if (!step.object->ActiveInHierarchy()) continue;
        UIScrollView* scroll = nullptr;
        for (uint32_t i = 0; i < step.scrollCount; ++i) {
            UIScrollView* s = scrolls_[step.firstScroll + i];
            // With several on one object, the last enabled one is clamped.
            if (s->Enabled()) scroll = s;
        }
        if (scroll) scroll->Clamp();
    }
}

}  // namespace engine
