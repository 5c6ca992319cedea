#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/CanvasTrees.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILayoutNode.h"

namespace engine {

class Canvas;
class Engine;
class SceneObject;
class UIText;
struct CanvasMetrics;

// Writes the widgets' trace events once a frame: `button` when a traced button appears,
// disappears, moves or changes whether it is interactable; `label` when a visible traced text
// changes or becomes visible. Buttons that went come first (so that a button of the same name
// that replaces one, as a scene load does, is the one last said to be there), then the rest in
// tree order. Widgets with an empty trace name are left out. A steady frame builds no string
// and allocates nothing.
//
// Of a canvas's tree only the buttons and texts, and the objects on their way down from the
// canvas, can say anything: that part of each tree is noted once, and walked until a tree
// changes (SceneObject::TreeChangesOf) or the canvases do.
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
    // An object of the noted part of a tree, in the tree's order: its parent's place (the
    // canvas's own object has none), the place after its subtree, what places it, and its
    // buttons and texts (notedSayers_[firstSayer, endSayer)). The components are found when
    // the tree is noted: none comes or goes without a change of the tree.
    struct Noted {
        SceneObject* object;
        uint32_t parent;
        uint32_t end;
        uint32_t firstSayer;
        uint32_t endSayer;
        UILayoutParts parts;
    };
    struct NotedCanvas {
        Canvas* canvas;
        uint32_t first;
        uint32_t end;
    };
    void Note(const std::vector<Canvas*>& canvases);
    // Notes `object` and what lies below it, when it or something below it is a button or a text.
    bool NoteTree(SceneObject& object, uint32_t parent);
    bool Visit(const Noted& noted, const UILayoutNode& node, const CanvasMetrics& metrics);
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
    // The noted parts of the trees, and where each noted object lies this check.
    CanvasTrees notedTrees_;
    std::vector<NotedCanvas> notedRanges_;
    std::vector<Noted> notedObjects_;
    std::vector<Component*> notedSayers_;
    std::vector<UILayoutNode> nodes_;
};

}  // namespace engine
