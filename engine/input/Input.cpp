#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame() {
    current_.clear();
    current_.swap(queued_);
    pointerDown_ = false;
    for (const auto& e : current_) {
        if (observer_) observer_(e);
        if (e.kind == InputEvent::Kind::Tap && !pointerDown_) {
            // The primary pointer: the first press of the frame.
            pointerDown_ = true;
            pointerView_ = e.viewPoint;
        }
    }
}

bool Input::GetKeyDown(const std::string& key) const {
    for (const auto& e : current_) {
        if (e.kind == InputEvent::Kind::Key && e.key == key) return true;
    }
    return false;
}

}  // namespace engine
