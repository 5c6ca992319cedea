/*
 * Turns SDL events into the engine's input and window signals. Translate offers an event to
 * ToInput first: a pointer, key or pad event that yields an InputEvent is queued and goes no
 * further, and what is left may raise a flag in WindowSignals. Pointer positions pass through
 * PointToView, which needs the current window geometry. Between events the class remembers whether
 * the left mouse button is down, which fingers touch and which of them leads, so events must come
 * in the order SDL gives them.
 */
#include "input/sdl/EventTranslator.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>

#include "engine/render/ViewMapping.h"

namespace engine {

// Positions on the letterbox bars are clamped to the nearest view edge, so the result stays within
// 0..1. With 450 points over 900 pixels the scale is 2, and a press at point 225 is looked up at
// pixel 450. A point size of zero falls back to a scale of 1 instead of dividing by zero.
Vector2 EventTranslator::PointToView(float pointX, float pointY, const WindowGeometry& g) {
    // Points to real pixels, then through the same letterbox the frame is drawn with.
    float sx = g.pointWidth > 0 ? static_cast<float>(g.pixelWidth) / static_cast<float>(g.pointWidth) : 1.0f;
    float sy =
        g.pointHeight > 0 ? static_cast<float>(g.pixelHeight) / static_cast<float>(g.pointHeight) : 1.0f;
    ViewMapping m = ViewMapping::Fit(g.pixelWidth, g.pixelHeight);
    Vector2 v = m.PixelToView({pointX * sx, pointY * sy});
    return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)};
}

std::string EventTranslator::KeyName(int32_t keycode) {
    // One word that an input file can hold: "Left Shift" is "left_shift", "#" is "hash" ('#'
    // starts a comment there).
    std::string name;
    // The bytes are read as unsigned because isspace and tolower are undefined for negative
    // values, which UTF-8 bytes can be in a signed char.
    for (unsigned char c : std::string(SDL_GetKeyName(static_cast<SDL_Keycode>(keycode)))) {
        if (c == '#') {
            name += "hash";
        } else if (std::isspace(c)) {
            name += '_';
        } else {
            name += static_cast<char>(std::tolower(c));
        }
    }
    return name;
}

std::optional<InputEvent> EventTranslator::ToInput(const SDL_Event& e, const WindowGeometry& g) {
    auto pointer = [&](InputEvent::Kind kind, float x, float y) {
        return InputEvent{kind, PointToView(x, y, g), ""};
    };
    // Finger positions are fractions of the window.
    auto finger = [&](InputEvent::Kind kind) {
        // Scaled up to points first, so that fingers and the mouse share one conversion: 0.5
        // across a 450-point window is point 225.
        return pointer(kind, e.tfinger.x * static_cast<float>(g.pointWidth),
                       e.tfinger.y * static_cast<float>(g.pointHeight));
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event, marked SDL_TOUCH_MOUSEID. The finger
            // cases handle touches, so taking these too would count one press twice.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID)
                return std::nullopt;
            mouseDown_ = true;
            return pointer(InputEvent::Kind::Press, static_cast<float>(e.button.x),
                           static_cast<float>(e.button.y));
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here; one whose press ForgetPointer dropped
            // is ignored.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || !mouseDown_)
                return std::nullopt;
            mouseDown_ = false;
            return pointer(InputEvent::Kind::Release, static_cast<float>(e.button.x),
                           static_cast<float>(e.button.y));
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return std::nullopt;
            return pointer(InputEvent::Kind::Move, static_cast<float>(e.motion.x),
                           static_cast<float>(e.motion.y));
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            // Asked before the insert, which would make the set non-empty. Only a finger landing
            // when no other is down leads: if fingers 1 and 2 touch and 1 lifts, a third finger
            // still gives no press, because 2 remains in the set.
            bool first = fingersDown_.empty();
            fingersDown_.insert(e.tfinger.fingerId);
            if (!first) return std::nullopt;
            primaryFinger_ = e.tfinger.fingerId;
            return finger(InputEvent::Kind::Press);
        }
        case SDL_FINGERMOTION:
            // With no leading finger the optional is empty and differs from every id, so the
            // motion is dropped.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || primaryFinger_ != e.tfinger.fingerId)
                return std::nullopt;
            return finger(InputEvent::Kind::Move);
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            // Erased before the leading finger is checked, so that the other fingers leave the set
            // too.
            fingersDown_.erase(e.tfinger.fingerId);
            if (primaryFinger_ != e.tfinger.fingerId) return std::nullopt;
            primaryFinger_.reset();
            return finger(InputEvent::Kind::Release);
        case SDL_KEYDOWN: {
            // Auto-repeat is dropped, and F11 is left for Translate to signal.
            if (e.key.repeat != 0 || e.key.keysym.sym == SDLK_F11) return std::nullopt;
            std::string name = KeyName(e.key.keysym.sym);
            if (name.empty()) return std::nullopt;  // a key SDL has no name for
            return InputEvent{InputEvent::Kind::Key, {0.5f, 0.5f}, std::move(name)};
        }
        case SDL_CONTROLLERBUTTONDOWN: {
            if (pad_ != e.cbutton.which) return std::nullopt;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
                return InputEvent{InputEvent::Kind::Key, {0.5f, 0.5f}, "pad_a"};
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B)
                return InputEvent{InputEvent::Kind::Key, {0.5f, 0.5f}, "pad_b"};
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// After this, motion and release of a press already under way are ignored until a new press
// begins.
void EventTranslator::ForgetPointer() {
    fingersDown_.clear();
    primaryFinger_.reset();
    mouseDown_ = false;
}

// Flags are only ever set here, never cleared, so one WindowSignals can gather several events.
void EventTranslator::Translate(const SDL_Event& e, const WindowGeometry& g, Input& input, WindowSignals& s) {
    if (auto event = ToInput(e, g)) {
        input.Queue(std::move(*event));
        return;
    }
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            s.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            s.willEnterBackground = true;
            // A finger lifted while the app was away is never reported; forget them all, or
            // the next touch would not count as the first.
            ForgetPointer();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            s.didEnterForeground = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) s.toggleFullScreen = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A release may go unreported once the focus is elsewhere, so the press is
                    // forgotten.
                    s.focusLost = true;
                    ForgetPointer();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    s.focusGained = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    s.resized = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    s.exposed = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    s.quit = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
