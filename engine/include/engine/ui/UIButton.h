#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Listener.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/FreshOnCopy.h"
#include "engine/ui/UIBox.h"

namespace engine {

// Makes its object's widgets a button: a press that is released over it clicks it, and a click
// runs `onClick`. The button draws nothing; the widgets on its object (its image) show its
// state: while the pointer holds it down they, and its children, are scaled by `pressedScale`
// about the pivot and the widgets on its object multiplied by `pressedColor`; a button that
// cannot be pressed takes no click and multiplies them by `disabledColor`.
//
// Presses land on the topmost raycast target (see UIGraphic) and go to the nearest button at or
// above it, so a label on a button presses the button. UIEventSystem decides clicks right after
// the frame's input, so click handlers always run at that one point of the frame. A button that
// is hidden or stops being interactable between press and release gets no click.
//
// A panel may mark one button its default (`isDefault`): the one the confirm keys press (Enter, a
// gamepad's A) when no pointer is needed, see UIEventSystem::DefaultButton.
class UIButton : public Component {
    ENGINE_COMPONENT(UIButton)
public:
    UIButton() = default;

    // --- settings on the scene object ---
    bool interactable = true;
    // The button the confirm keys press while its panel is the topmost one that has a default.
    bool isDefault = false;
    // Called on a click, in order. Declared with the settings: a template's listeners into its
    // own tree call into each copy's.
    std::vector<Listener<>> onClick;
    // The name the trace gives it (the handler's name, "PlayBtn"); empty: not traced.
    std::string traceName;
    Color pressedColor{0.8f, 0.8f, 0.8f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    float pressedScale = 0.92f;

    void AddListener(Listener<> listener) { onClick.push_back(std::move(listener)); }
    // A handler of code's own, for calls with arguments: AddHandler([this] { RestartBtn(1.0f); }).
    // Not copied with the button: bind it on each copy.
    void AddHandler(std::function<void()> handler) { runtime_->handlers.push_back(std::move(handler)); }
    void RemoveHandlers() { runtime_->handlers.clear(); }
    // Runs every listener, then every handler, in the order they were added; what one of them
    // adds runs from the next click on.
    void Click();

    // Held down by the pointer now.
    bool IsPressed() const { return runtime_->pressed; }
    // Its object is active, in a showing canvas, and its rect shows (not empty, not scrolled
    // out of its scroll view).
    bool IsVisible() const;
    // Visible, enabled and interactable: a press on it now would click it.
    bool IsInteractableNow() const;
    // Where it takes presses now: in view coordinates (what a tap is given in), its centre
    // there, and in output pixels (y down). Empty when in no canvas.
    UIBox ViewRect() const;
    Vector2 ViewCentre() const { return ViewRect().Centre(); }
    UIBox PixelRect() const;

    // What the widgets on its object are multiplied by now, and the extra scale of what it
    // draws (1 unless held down).
    Color Tint() const;
    float FeedbackScale() const;

    void DeclareSettings(SettingsVisitor& v) override;

    // What the trace said of it last (UIEventSystem's trace).
    struct Traced {
        bool said = false;
        bool visible = false;
        bool interactable = false;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        bool operator==(const Traced&) const = default;
    };

private:
    friend class UIPointer;
    friend class UITraceWatcher;
    struct Runtime {
        bool pressed = false;
        Traced traced;
        Traced now;         // what the trace's check in progress found
        uint64_t seen = 0;  // the trace's last check that met it
        std::vector<std::function<void()>> handlers;
    };
    FreshOnCopy<Runtime> runtime_;
};

}  // namespace engine
