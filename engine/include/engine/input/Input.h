#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// One input that reached the game. Pointer events carry a view point (0..1 from the bottom-left
// of the 9:16 view):
// - Press: the primary pointer went down (a mouse button, the first finger).
// - Move: the held pointer moved.
// - Release: the held pointer went up.
// - Tap: a press and a release at one point within one frame; what bots and replays mostly send.
// Key: a key went down, by SDL's lower-case name.
struct InputEvent {
    enum class Kind { Tap, Key, Press, Release, Move };
    Kind kind = Kind::Tap;
    Vector2 viewPoint{0.5f, 0.5f};
    std::string key;  // "o", "space", "escape", ...

    bool IsPointer() const { return kind != Kind::Key; }
};

// What happened to the pointer and the keys during this frame. Events arrive from the window (or
// are injected by a bot or a replay) at any time and take effect at the start of the next frame,
// in the order they came.
class Input {
public:
    // Moves queued one after another keep only the last point: nothing reads the way between.
    void Queue(InputEvent event);

    // Frame phase 1: the queued events become this frame's input.
    void BeginFrame();

    // The primary pointer went down this frame (a Tap or a Press), at PointerViewPosition(): the
    // first such point of the frame.
    bool GetPointerDown() const { return pointerDown_; }
    Vector2 PointerViewPosition() const { return pointerView_; }
    // The pointer went up this frame (a Release or a Tap), at the last such point.
    bool GetPointerUp() const { return pointerUp_; }
    Vector2 PointerUpViewPosition() const { return pointerUpView_; }
    // The pointer is down once this frame's events are through: pressed and not yet released.
    bool GetPointerHeld() const { return held_; }
    // Where the held pointer is (its press, or its last move).
    Vector2 HeldViewPosition() const { return heldView_; }

    // A widget (a button, a scroll view) took this frame's press; the world may leave it alone.
    // Set by the widget layer right after the input, cleared at the next frame's start.
    bool PointerTakenByWidget() const { return takenByWidget_; }
    void MarkPointerTakenByWidget() { takenByWidget_ = true; }
    // The same for this frame's keys: one of them pressed a widget (the default button).
    bool KeysTakenByWidget() const { return keysTakenByWidget_; }
    void MarkKeysTakenByWidget() { keysTakenByWidget_ = true; }

    // Forgets every event queued for the next frame, unseen by the game and its observer (a
    // paused game that only wakes up); whether one of them was a press, a tap or a key.
    bool DiscardQueued();

    bool GetKeyDown(const std::string& key) const;
    const std::vector<InputEvent>& ThisFrame() const { return current_; }

    // Sees every event the moment it reaches the game (a recording of the run).
    void SetObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }

private:
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> current_;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    bool held_ = false;
    bool takenByWidget_ = false;
    bool keysTakenByWidget_ = false;
    Vector2 pointerView_{0.5f, 0.5f};
    Vector2 pointerUpView_{0.5f, 0.5f};
    Vector2 heldView_{0.5f, 0.5f};
    std::function<void(const InputEvent&)> observer_;
};

}  // namespace engine
