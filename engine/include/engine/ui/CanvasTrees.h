#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Canvas;

// Whether the canvases, their order and the make-up of the trees they are in are still as they
// were when last taken: what a walk of the canvases' trees alone depends on. Objects come and go
// in the playfield every throw; the widgets' trees seldom change.
class CanvasTrees {
public:
    bool Same(const std::vector<Canvas*>& canvases) const;
    void Take(const std::vector<Canvas*>& canvases);

private:
    bool taken_ = false;
    std::vector<Canvas*> canvases_;
    std::vector<uint64_t> changes_;  // SceneObject::TreeChangesOf each canvas's object
};

}  // namespace engine
