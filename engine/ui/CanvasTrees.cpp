#include "engine/ui/CanvasTrees.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool CanvasTrees::Same(const std::vector<Canvas*>& canvases) const {
    if (!taken_ || canvases != canvases_) return false;
    for (size_t i = 0; i < canvases.size(); ++i) {
        if (changes_[i] != SceneObject::TreeChangesOf(canvases[i]->Owner())) return false;
    }
    return true;
}

void CanvasTrees::Take(const std::vector<Canvas*>& canvases) {
    // Room kept from one taking to the next: a steady frame allocates nothing.
    canvases_.assign(canvases.begin(), canvases.end());
    changes_.clear();
    for (const Canvas* c : canvases) changes_.push_back(SceneObject::TreeChangesOf(c->Owner()));
    taken_ = true;
}

}  // namespace engine
