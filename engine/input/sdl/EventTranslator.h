#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/input/Input.h"
#include "engine/window/WindowGeometry.h"
#include "engine/window/WindowSignals.h"

union SDL_Event;

namespace engine {

// Turns SDL events into the game's input and the app's signals; the window's logic, kept apart
// from the window so that tests can feed it events of their own.
//
// - The left mouse button, or the first finger (one touching down while no other is down), is
//   the primary pointer: going down it is a Press at the view point under it, moving while down
//   a Move, going up a Release. A point on the bars beside the 9:16 view is clamped onto the
//   view's edge: phones taller than 9:16 put bars right where the thumb rests, and a throw must
//   not be lost there. Other fingers, and a release of what never went down, are no input.
// - The mouse events SDL makes up from touches, and the touches it makes up from the mouse, are
//   dropped, so one press is one press.
// - When the window loses the focus (or the app goes to the background) the pointer is
//   forgotten: a lift it never hears of cannot click, and the next touch is a first one again.
// - A key going down (not its auto-repeat) is a Key with SDL's key name in lower case, as one
//   word: "o", "space", "escape", "return", "left_shift", "hash"; a key without a name is none.
//   F11 is the window's own: it toggles full screen (a signal) and never reaches the game.
// - The gamepad in use (UsePad) gives two keys: its A button "pad_a", its B button "pad_b".
//   Other buttons, and every other pad, are no input.
class EventTranslator {
public:
    // The joystick instance whose buttons count; none: no pad.
    void UsePad(std::optional<int32_t> instanceId) { pad_ = instanceId; }
    std::optional<int32_t> Pad() const { return pad_; }

    // Queues what the event means for the game into `input`, and adds what it means for the app
    // to `signals`.
    void Translate(const SDL_Event& event, const WindowGeometry& geometry, Input& input,
                   WindowSignals& signals);

    // Only the input part: the game event this SDL event stands for, if any.
    std::optional<InputEvent> ToInput(const SDL_Event& event, const WindowGeometry& geometry);

    // The view point (0..1 from the bottom-left, clamped) under a window position in points.
    static Vector2 PointToView(float pointX, float pointY, const WindowGeometry& geometry);
    static std::string KeyName(int32_t keycode);

private:
    void ForgetPointer();

    std::set<int64_t> fingersDown_;
    std::optional<int64_t> primaryFinger_;
    std::optional<int32_t> pad_;
    bool mouseDown_ = false;
};

}  // namespace engine
