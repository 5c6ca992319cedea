#pragma once
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace engine {

class SceneObject;
class UIButton;
class UIEventSystem;
class UIScrollView;

// The primary pointer's dealings with the widgets, one event at a time: which button it holds
// down, whether its press has become a scroll, and when a release clicks (see UIEventSystem).
class UIPointer {
public:
    explicit UIPointer(UIEventSystem& ui) : ui_(ui) {}

    // One of the frame's pointer events (keys are none of its business).
    void Take(const InputEvent& event, Input& input);
    // A held button that is hidden or cannot be pressed any more lets go for good: its press
    // clicks nothing, whatever happens before the release.
    void Check();
    UIButton* Pressed() const;

private:
    void Press(Vector2 view, Input& input);
    void Move(Vector2 view);
    void Release(Vector2 view);
    // Ends the press, clicking nothing.
    void LetGo();
    void Hold(bool pressed);
    UIButton* ButtonAt(Vector2 view);

    UIEventSystem& ui_;
    bool down_ = false;
    bool scrolling_ = false;
    Ref<UIButton> button_;
    Ref<UIScrollView> scroll_;
    Vector2 startCanvas_;
    float startOffset_ = 0.0f;
};

}  // namespace engine
