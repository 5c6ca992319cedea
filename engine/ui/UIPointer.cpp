/*
 * Follows one press from its start to its release and decides whether it clicks a button or
 * scrolls a view. Press remembers the button, the scroll view and the starting point; Move may
 * turn the press into a scroll, and Release clicks if the button is still held and under the
 * pointer. LetGo clears that state between presses. Check should run before events are taken, so
 * that a button disabled meanwhile is dropped.
 */
#include "ui/UIPointer.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIScrollView.h"

#include "ui/UITreeWalk.h"

namespace engine {

UIButton* UIPointer::Pressed() const {
    UIButton* b = button_.Get();
    return b && b->IsPressed() ? b : nullptr;
}

void UIPointer::Take(const InputEvent& e, Input& input) {
    switch (e.kind) {
        case InputEvent::Kind::Press:
            Press(e.viewPoint, input);
            break;
        case InputEvent::Kind::Move:
            Move(e.viewPoint);
            break;
        case InputEvent::Kind::Release:
            Release(e.viewPoint);
            break;
        case InputEvent::Kind::Tap:
            Press(e.viewPoint, input);
            Release(e.viewPoint);
            break;
        case InputEvent::Kind::Key:
            break;
    }
}

UIButton* UIPointer::ButtonAt(Vector2 view) { return ui_.ButtonAt(view); }

void UIPointer::Hold(bool pressed) {
    if (UIButton* b = button_.Get()) b->runtime_->pressed = pressed;
}

void UIPointer::LetGo() {
    Hold(false);
    button_.Reset();
    scroll_.Reset();
    down_ = false;
    scrolling_ = false;
}

void UIPointer::Press(Vector2 view, Input& input) {
    // A press while one is held (its release was never heard of) ends that one first.
    LetGo();
    SceneObject* hit = ui_.HitTest(view);
    UIButton* button = NearestAbove<UIButton>(hit);
    UIScrollView* scroll = NearestAbove<UIScrollView>(hit);
    down_ = true;
    // Marked even if the button cannot be pressed now, so a press on a disabled button does not
    // reach the game behind it.
    if (button || scroll) input.MarkPointerTakenByWidget();
    if (button && button->IsInteractableNow()) {
        button_ = button;
        Hold(true);
    }
    scroll_ = scroll;
    startCanvas_ = ui_.ViewToCanvas(view);
    startOffset_ = scroll ? scroll->ScrollOffset() : 0.0f;
}

void UIPointer::Move(Vector2 view) {
    if (!down_) return;
    Vector2 at = ui_.ViewToCanvas(view);
    UIScrollView* scroll = scroll_.Get();
    // Only vertical travel counts, in canvas units, so the threshold feels the same at any output
    // size.
    if (scroll && !scrolling_ && std::fabs(at.y - startCanvas_.y) > scroll->dragThreshold) {
        // The press becomes a scroll: the button under it lets go and will not be clicked.
        scrolling_ = true;
        Hold(false);
        button_.Reset();
    }
    if (scrolling_) {
        // Measured from the start of the press, not the last move, so no error builds up: offset
        // 40 and a drag from y 100 to 130 give 70.
        if (scroll) scroll->SetScrollOffset(startOffset_ + (at.y - startCanvas_.y));
        return;
    }
    // Held down while the pointer is over it; dragged off, it shows released until it comes back.
    if (UIButton* b = button_.Get()) Hold(ButtonAt(view) == b && b->IsInteractableNow());
}

void UIPointer::Release(Vector2 view) {
    if (!down_) return;
    UIButton* b = scrolling_ ? nullptr : button_.Get();
    // Decided before LetGo, which clears the button.
    bool click = b && ButtonAt(view) == b && b->IsInteractableNow();
    LetGo();
    // Comes last, so that whatever the click runs finds the pointer already free.
    if (click) b->Click();
}

void UIPointer::Check() {
    UIButton* b = button_.Get();
    // Identity is asked separately because Get may return null for a button that was held. The
    // press itself stays down, so it can still become a scroll.
    if (down_ && button_.Identity() && !(b && b->IsInteractableNow())) {
        Hold(false);
        button_.Reset();
    }
}

}  // namespace engine
