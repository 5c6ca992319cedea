#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/math/Vector2.h"
#include "engine/render/ViewMapping.h"
#include "engine/ui/CanvasMetrics.h"
#include "engine/ui/SafeAreaInsets.h"
#include "engine/ui/UIBox.h"
#include "engine/ui/UILayoutNode.h"
#include "engine/ui/UILayoutPlan.h"

namespace engine {

class Canvas;
class Engine;
class Renderer2D;
class SceneObject;
class UIButton;
class UIPointer;
class UITraceWatcher;

// The widget layer's turn in the frame, drawn or not (a session without a drawing target lays
// its widgets out on a 720 x 1280 output). An engine has one when whoever builds the engine
// installs it, before any widget joins the world and before the other modules, so that widgets
// take the frame's input and lay out ahead of everything else; widgets in an engine without it
// are a programming error.
//
// - Right after the input (phase 1) it lays the canvases out, then takes the frame's pointer
//   events in order: a press goes to the topmost visible raycast target under it (the draw
//   order, canvases by layer) and the nearest button at or above that; the press marks the
//   input as taken by a widget (Input::PointerTakenByWidget) and holds the button down; a
//   release over the same button, still visible and interactable, clicks it, here, so click
//   handlers run at one point of the frame; a Tap presses and releases at once. A press that
//   moves more than its scroll view's threshold scrolls it instead, and clicks nothing.
//   Then, when the frame has a confirm key (Enter, the keypad's Enter, a gamepad's A), it
//   clicks the default button, if there is one now, and marks the keys as taken by a widget
//   (Input::KeysTakenByWidget), so the same key does nothing else that frame.
// - Before drawing (phase 6, every frame, drawn or not) it lays the canvases out again, then
//   writes the `button` and `label` trace events of what changed, in tree order: a traced
//   button that appears, disappears, moves or changes interactable; a visible traced text that
//   changes or becomes visible.
// - Laying out: every active grid arranges its cells (parents first), every scroll view keeps
//   its content within its ends, and every widget learns its place in its canvas's tree.
class UIEventSystem : public EngineModule {
public:
    explicit UIEventSystem(Engine& engine);
    ~UIEventSystem() override;
    UIEventSystem(const UIEventSystem&) = delete;
    UIEventSystem& operator=(const UIEventSystem&) = delete;

    // Gives `engine` its widget layer; an engine that has one keeps it, and gets it back.
    static UIEventSystem& Install(Engine& engine);
    // The engine's widget layer (installed).
    static UIEventSystem& Of(Engine& engine);

    // The screen edges widgets keep clear of (output pixels); zero until someone says.
    void SetSafeArea(SafeAreaInsets insets) { safeArea_ = insets; }
    const SafeAreaInsets& SafeArea() const { return safeArea_; }

    // The output the widgets lie on now: the drawing target's, or 720 x 1280 without one.
    ViewMapping CurrentMapping() const;
    CanvasMetrics CurrentMetrics() const { return CanvasMetrics::Of(CurrentMapping(), safeArea_); }
    // Where an object lies now; `canvas` null when it is in no canvas's tree.
    UILayoutNode NodeOf(const SceneObject& object) const {
        return UILayoutNode::Resolve(object, CurrentMetrics());
    }
    // An object's placed rect in output pixels (y down); empty when in no canvas.
    UIBox PixelRectOf(const SceneObject& object) const;
    // Output pixels as view coordinates (0..1 of the 9:16 view, y up), and back.
    UIBox PixelsToView(const UIBox& pixels) const;
    Vector2 ViewToCanvas(Vector2 viewPoint) const;

    // Lays the canvases out now. It happens by itself after the input, before drawing and after
    // a scene load; the queries above read the grids and scroll views as it last left them.
    void Refresh();
    // The object of the topmost widget a press at `viewPoint` would land on: a visible raycast
    // target, or a scroll view's viewport; null when none.
    SceneObject* HitTest(Vector2 viewPoint);
    // The button a press at `viewPoint` would press: the nearest enabled one at or above the
    // topmost widget there; null when none.
    UIButton* ButtonAt(Vector2 viewPoint);
    // The button the pointer holds down now; null when none.
    UIButton* PressedButton() const;
    // What a confirm key presses now: of the buttons marked default that could be pressed, the
    // topmost one that a tap at its centre would press (a panel over it hides it); null when
    // none. As deterministic as the layout: the same screen gives the same button.
    UIButton* DefaultButton();
    // The key names (Input's) that press the default button.
    void SetConfirmKeys(std::vector<std::string> keys) { confirmKeys_ = std::move(keys); }
    const std::vector<std::string>& ConfirmKeys() const { return confirmKeys_; }
    // The canvases of the running world, in draw order (bottom first) as the last layout sorted
    // them, showing or not.
    const std::vector<Canvas*>& Canvases() const { return canvases_; }

    void AfterInput() override;
    void BeforeRender() override;
    void AfterSceneLoad() override;

    // Canvases say when they join and leave the running world.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    void SortCanvases();

    Engine& engine_;
    mutable Renderer2D* renderer_ = nullptr;  // found once it is there
    SafeAreaInsets safeArea_;
    std::vector<Canvas*> canvases_;
    std::vector<std::string> confirmKeys_{"return", "keypad_enter", "pad_a"};
    std::unique_ptr<UIPointer> pointer_;
    std::unique_ptr<UITraceWatcher> trace_;
    UILayoutPlan plan_;
};

}  // namespace engine
