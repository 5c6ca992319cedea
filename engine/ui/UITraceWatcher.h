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

// Writes the widgets' trace events once a frame: `button` when a traced button appears,
// disappears, moves or changes whether it is interactable; `label` when a visible traced text
// changes or becomes visible. Buttons that went come first (so that a button of the same name
// that replaces one, as a scene load does, is the one last said to be there), then the rest in
// tree order. Widgets with an empty trace name are left out. A steady frame builds no string
// and allocates nothing.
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
    // What changed, met in tree order; said once the buttons that went have been.
    struct Change {
        UIButton* button = nullptr;
        UIText* text = nullptr;
    };
    bool Visit(SceneObject& object, const UILayoutNode& node, const CanvasMetrics& metrics);
    void SeeButton(UIButton& button, const UILayoutNode& node, const CanvasMetrics& metrics);
    void SeeText(UIText& text, const UILayoutNode& node);
    void SayGone();
    void SayButton(UIButton& button);
    void SayText(UIText& text);
    void Say(const std::string& name, const UIButton::Traced& state);

    Engine& engine_;
    std::vector<Shown> shown_;
    std::vector<Ref<UIText>> shownTexts_;
    std::vector<Change> changes_;  // kept from frame to frame
    uint64_t check_ = 0;
};

}  // namespace engine
