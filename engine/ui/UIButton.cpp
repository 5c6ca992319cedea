/*
 * Runs a button's click actions and answers questions about its state and place. Visibility and
 * rectangles are asked of the UIEventSystem on each call, while the pressed look comes from the
 * button's run-time state and its settings.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILayoutNode.h"

namespace engine {

void UIButton::Click() {
    // By index and by copy: a handler may add handlers, or destroy this button's object.
    size_t listeners = onClick.size();
    // Both counts are taken before anything runs, so appending alone never extends the current
    // click; the second bound in each loop covers a list that has shrunk meanwhile.
    size_t handlers = runtime_->handlers.size();
    for (size_t i = 0; i < listeners && i < onClick.size(); ++i) {
        Listener<> l = onClick[i];
        l.Invoke();
    }
    for (size_t i = 0; i < handlers && i < runtime_->handlers.size(); ++i) {
        std::function<void()> h = runtime_->handlers[i];
        if (h) h();
    }
}

bool UIButton::IsVisible() const {
    if (!IsAlive() || !Owner().ActiveInHierarchy()) return false;
    UILayoutNode n = UIEventSystem::Of(Owner().GetEngine()).NodeOf(Owner());
    return n.canvas && n.canvas->Showing() && n.Shows();
}

bool UIButton::IsInteractableNow() const { return interactable && Enabled() && IsVisible(); }

UIBox UIButton::ViewRect() const {
    UIEventSystem& ui = UIEventSystem::Of(Owner().GetEngine());
    return ui.PixelsToView(ui.PixelRectOf(Owner()));
}

UIBox UIButton::PixelRect() const { return UIEventSystem::Of(Owner().GetEngine()).PixelRectOf(Owner()); }

Color UIButton::Tint() const {
    // The tests run in order of precedence: a disabled component stays untinted even when
    // interactable is false, and the pressed colour needs both flags set.
    if (!Enabled()) return Color::White();
    if (!interactable) return disabledColor;
    return runtime_->pressed ? pressedColor : Color::White();
}

float UIButton::FeedbackScale() const {
    return Enabled() && interactable && runtime_->pressed ? pressedScale : 1.0f;
}

void UIButton::DeclareSettings(SettingsVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("isDefault", isDefault);
    v.Field("traceName", traceName);
    v.Field("pressedScale", pressedScale);
    v.Field("onClick", onClick);
}

}  // namespace engine
