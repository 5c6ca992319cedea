#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UIButton.h"

namespace engine {

class Canvas;
class Engine;
class SceneObject;
class UIText;
struct CanvasMetrics;
struct UILayoutNode;

// Writes the widgets' trace events once a frame, in tree order: `button` when a traced button
// appears, disappears, moves or changes whether it is interactable; `label` when a visible
// traced text changes or becomes visible. Widgets with an empty trace name are left out. A
// steady frame builds no string and allocates nothing.
class UITraceWatcher {
public:
    explicit UITraceWatcher(Engine& engine) : engine_(engine) {}

    // `canvases` in draw order.
    void Check(const std::vector<Canvas*>& canvases, const CanvasMetrics& metrics);

private:
    // A button the trace last showed as visible; kept apart from the button, which may be
    // destroyed before it is seen to go.
    struct Shown {
        Ref<UIButton> button;
        std::string name;
        UIButton::Traced said;
    };
    bool Visit(SceneObject& object, const UILayoutNode& node, const CanvasMetrics& metrics);
    void SeeButton(UIButton& button, const UILayoutNode& node, const CanvasMetrics& metrics);
    void SeeText(UIText& text, const UILayoutNode& node);
    void Say(const std::string& name, const UIButton::Traced& state);

    Engine& engine_;
    std::vector<Shown> shown_;
    std::vector<Ref<UIText>> shownTexts_;
    uint64_t check_ = 0;
};

}  // namespace engine
