#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// One input that reached the game: a press of the primary pointer at view coordinates
// (0..1 from the bottom-left), or a key going down.
struct InputEvent {
    enum class Kind { Tap, Key };
    Kind kind = Kind::Tap;
    Vector2 viewPoint{0.5f, 0.5f};
    std::string key;  // "o", "space", "escape", ...
};

// What went down during this frame. Events arrive from the window (or are injected by a bot or
// a replay) at any time and take effect at the start of the next frame.
class Input {
public:
    void Queue(InputEvent event) { queued_.push_back(std::move(event)); }

    // Frame phase 1: the queued events become this frame's input.
    void BeginFrame();

    bool GetPointerDown() const { return pointerDown_; }
    Vector2 PointerViewPosition() const { return pointerView_; }
    bool GetKeyDown(const std::string& key) const;
    const std::vector<InputEvent>& ThisFrame() const { return current_; }

    // Sees every event the moment it reaches the game (a recording of the run).
    void SetObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }

private:
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> current_;
    bool pointerDown_ = false;
    Vector2 pointerView_{0.5f, 0.5f};
    std::function<void(const InputEvent&)> observer_;
};

}  // namespace engine
