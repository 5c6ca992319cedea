/*
 * Collects input events as they arrive and turns them into one frame's state. Queue fills one
 * list; BeginFrame makes it the current list, resets the per-frame flags and replays the events in
 * order. The held state and the pointer positions carry over from frame to frame.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::Queue(InputEvent event) {
    // Only neighbouring moves merge; a press or release between two moves keeps both, so their
    // order still holds.
    if (event.kind == InputEvent::Kind::Move && !queued_.empty() &&
        queued_.back().kind == InputEvent::Kind::Move) {
        queued_.back().viewPoint = event.viewPoint;
        return;
    }
    queued_.push_back(std::move(event));
}

void Input::BeginFrame() {
    current_.clear();
    // After the swap queued_ is empty, so an event queued by the observer during the loop waits
    // for the next frame.
    current_.swap(queued_);
    pointerDown_ = false;
    pointerUp_ = false;
    takenByWidget_ = false;
    keysTakenByWidget_ = false;
    for (const auto& e : current_) {
        if (observer_) observer_(e);
        switch (e.kind) {
            case InputEvent::Kind::Tap:
            case InputEvent::Kind::Press:
                // For press, release, press in one frame, pointerView_ keeps the first point while
                // heldView_ follows the last.
                if (!pointerDown_) {
                    // The primary pointer: the first press of the frame.
                    pointerDown_ = true;
                    pointerView_ = e.viewPoint;
                }
                // A tap includes its own release, so it leaves nothing held.
                held_ = e.kind == InputEvent::Kind::Press;
                heldView_ = e.viewPoint;
                if (e.kind == InputEvent::Kind::Tap) {
                    pointerUp_ = true;
                    pointerUpView_ = e.viewPoint;
                }
                break;
            case InputEvent::Kind::Move:
                if (held_) heldView_ = e.viewPoint;
                break;
            case InputEvent::Kind::Release:
                held_ = false;
                pointerUp_ = true;
                pointerUpView_ = e.viewPoint;
                heldView_ = e.viewPoint;
                break;
            case InputEvent::Kind::Key:
                break;
        }
    }
}

// Moves and releases are dropped as well but do not count as a reason to wake.
bool Input::DiscardQueued() {
    bool wakes = false;
    for (const auto& e : queued_) {
        if (e.kind == InputEvent::Kind::Tap || e.kind == InputEvent::Kind::Press ||
            e.kind == InputEvent::Kind::Key)
            wakes = true;
    }
    queued_.clear();
    return wakes;
}

// Scans the events of this frame only, so a key counts as down just in the frame its event
// arrives.
bool Input::GetKeyDown(const std::string& key) const {
    for (const auto& e : current_) {
        if (e.kind == InputEvent::Kind::Key && e.key == key) return true;
    }
    return false;
}

}  // namespace engine
