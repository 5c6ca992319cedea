#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/CanvasTrees.h"

namespace engine {

class Canvas;
class SceneObject;
class UIGridLayout;
class UIScrollView;

// The widget layout's walk over the canvases' trees, kept while the trees stay as they are.
// Laying out numbers every graphic in tree order, has every active grid arrange its cells
// (parents first) and keeps every active scroll view's content within its ends (after its
// children). Only the numbering and the list of grids and scroll views depend on the trees'
// make-up; whether each is active, and what it does, is asked anew every time. So a walk is
// recorded once, and replayed as the list of its grids and scroll views until a tree changes
// (SceneObject::TreeChangesOf) or the canvases, or their order, do.
class UILayoutPlan {
public:
    // `canvases` sorted in draw order.
    void Run(const std::vector<Canvas*>& canvases);

private:
    // A grid to arrange, before the children of its object; or, after them, the object's scroll
    // views: of those on when it runs, the last clamps (an object scrolls one content).
    struct Step {
        SceneObject* object;
        UIGridLayout* grid;  // null: a scroll step
        uint32_t firstScroll;
        uint32_t scrollCount;
    };
    void Record(const std::vector<Canvas*>& canvases);
    void Walk(SceneObject& object, uint32_t& order);
    void Replay();

    CanvasTrees trees_;
    std::vector<Step> steps_;
    std::vector<UIScrollView*> scrolls_;
};

}  // namespace engine
