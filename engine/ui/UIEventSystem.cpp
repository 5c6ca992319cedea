/*
 * Keeps the canvases in draw order, lays them out and turns the frame's input into hits and
 * clicks. Refresh sorts the registered canvases and runs the layout plan; HitTest then walks them
 * with the metrics of the current output. AfterInput hands pointer events to the UIPointer, which
 * calls back into HitTest, and treats confirm keys itself. BeforeRender lays out again, so that
 * changes made since the input are placed before drawing. Of needs Install to have been called on
 * the engine.
 */
#include "engine/ui/UIEventSystem.h"

#include <algorithm>
#include <cassert>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIGridLayout.h"
#include "engine/ui/UIScrollView.h"

#include "ui/UIPointer.h"
#include "ui/UITraceWatcher.h"
#include "ui/UITreeWalk.h"

namespace engine {

UIEventSystem::UIEventSystem(Engine& engine)
    : engine_(engine),
      pointer_(std::make_unique<UIPointer>(*this)),
      trace_(std::make_unique<UITraceWatcher>(engine)) {}

UIEventSystem::~UIEventSystem() = default;

UIEventSystem& UIEventSystem::Install(Engine& engine) {
    // Two would each take the same press and click the same button twice.
    if (UIEventSystem* ui = engine.GetModule<UIEventSystem>()) return *ui;
    return engine.AddModule(std::make_unique<UIEventSystem>(engine));
}

UIEventSystem& UIEventSystem::Of(Engine& engine) {
    UIEventSystem* ui = engine.GetModule<UIEventSystem>();
    assert(ui && "widgets need the widget layer: UIEventSystem::Install when the engine is built");
    return *ui;
}

ViewMapping UIEventSystem::CurrentMapping() const {
    // Kept once found; until a renderer module exists, the lookup is repeated on each call.
    if (!renderer_) renderer_ = engine_.GetModule<Renderer2D>();
    int w = 0;
    int h = 0;
    if (!renderer_ || !renderer_->Target().OutputSize(w, h)) {
        // Nothing to draw on: the reference output, so that the layout is still the game's.
        w = static_cast<int>(CanvasMetrics::kReferenceWidth);
        h = static_cast<int>(CanvasMetrics::kReferenceHeight);
    }
    return ViewMapping::Fit(w, h);
}

UIBox UIEventSystem::PixelRectOf(const SceneObject& object) const {
    CanvasMetrics m = CurrentMetrics();
    UILayoutNode n = UILayoutNode::Resolve(object, m);
    // An object under no canvas resolves to a node without one and gets an empty box.
    return n.canvas ? m.ToPixels(n.PlacedRect()) : UIBox{};
}

UIBox UIEventSystem::PixelsToView(const UIBox& px) const {
    if (px.Empty()) return {};
    ViewMapping mapping = CurrentMapping();
    // Pixel y grows downwards, so the box's low corner in the view is its left edge with its
    // largest pixel y.
    Vector2 low = mapping.PixelToView({px.x, px.YMax()});
    Vector2 high = mapping.PixelToView({px.XMax(), px.y});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Vector2 UIEventSystem::ViewToCanvas(Vector2 viewPoint) const {
    ViewMapping mapping = CurrentMapping();
    return CanvasMetrics::Of(mapping, safeArea_).ToCanvas(mapping.ViewToPixel(viewPoint));
}

void UIEventSystem::AddCanvas(Canvas& canvas) {
    // Adding twice must leave one entry, or the canvas would be laid out and walked twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UIEventSystem::RemoveCanvas(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

void UIEventSystem::SortCanvases() {
    // Few canvases: the sort allocates nothing.
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        // Layer decides first, then order, then age: (0, 5, 9) sorts below (1, 0, 2). The serial
        // settles ties, which std::sort would otherwise leave in no fixed order.
        return std::make_tuple(a->sortingLayer, a->sortingOrder, a->CreationSerial()) <
               std::make_tuple(b->sortingLayer, b->sortingOrder, b->CreationSerial());
    });
}

void UIEventSystem::Refresh() {
    SortCanvases();
    plan_.Run(canvases_);
}

SceneObject* UIEventSystem::HitTest(Vector2 viewPoint) {
    ViewMapping mapping = CurrentMapping();
    CanvasMetrics metrics = CanvasMetrics::Of(mapping, safeArea_);
    Vector2 at = metrics.ToCanvas(mapping.ViewToPixel(viewPoint));
    SceneObject* hit = nullptr;
    // Everything is walked in draw order, so the last one found is the one on top.
    auto visit = [&](SceneObject& o, const UILayoutNode& n) {
        // False keeps the walk out of the whole subtree, so an inactive parent hides its children
        // from the pointer.
        if (!o.ActiveSelf()) return false;
        if (!n.Takes(at)) return true;  // its children may lie outside it
        for (const auto& c : o.Components()) {
            if (!c->IsAlive() || !c->Enabled()) continue;
            // Bit 1 stands for a graphic and bit 2 for a scroll view, in the order of the template
            // arguments. A graphic counts only with raycastTarget set; an enabled scroll view
            // takes the hit even with no graphic, so its gaps can be dragged.
            const uint8_t kinds = c->Kinds<UIGraphic, UIScrollView>();
            if (((kinds & 1) && static_cast<const UIGraphic*>(c.get())->raycastTarget) || (kinds & 2)) {
                hit = &o;
                break;
            }
        }
        return true;
    };
    for (Canvas* c : canvases_) {
        if (c->Showing()) WalkCanvas(*c, metrics, visit);
    }
    return hit;
}

// The hit may be a label or picture inside the button, so the button is sought from there upwards.
UIButton* UIEventSystem::ButtonAt(Vector2 viewPoint) { return NearestAbove<UIButton>(HitTest(viewPoint)); }

UIButton* UIEventSystem::PressedButton() const { return pointer_->Pressed(); }

UIButton* UIEventSystem::DefaultButton() {
    CanvasMetrics metrics = CurrentMetrics();
    UIButton* found = nullptr;
    // Draw order, bottom first: the last default a tap would reach is the one on top.
    auto visit = [&](SceneObject& o, const UILayoutNode&) {
        if (!o.ActiveSelf()) return false;
        UIButton* b = o.GetComponent<UIButton>();
        // The button must also be what a tap on its centre reaches, so one covered by a dialog is
        // passed over. That test walks the canvases again and therefore comes last, after the
        // cheap ones.
        if (b && b->isDefault && b->IsInteractableNow() && ButtonAt(b->ViewCentre()) == b) found = b;
        return true;
    };
    for (Canvas* c : canvases_) {
        if (c->Showing()) WalkCanvas(*c, metrics, visit);
    }
    return found;
}

void UIEventSystem::AfterInput() {
    // Layout comes first, so that the hit tests below see where the widgets are now; Check then
    // drops a held button that can no longer be pressed before any event could click it.
    Refresh();
    pointer_->Check();
    Input& input = engine_.GetInput();
    bool confirm = false;
    for (const InputEvent& e : input.ThisFrame()) {
        if (e.IsPointer()) {
            pointer_->Take(e, input);
        } else if (std::find(confirmKeys_.begin(), confirmKeys_.end(), e.key) != confirmKeys_.end()) {
            // Only noted here: several confirm keys in one frame make one click, and it comes
            // after the pointer events.
            confirm = true;
        }
    }
    if (!confirm) return;
    // A click above may have changed the screen.
    Refresh();
    if (UIButton* button = DefaultButton()) {
        // Marked before the click, so the mark is already in place when the click's own code runs.
        input.MarkKeysTakenByWidget();
        button->Click();
    }
}

void UIEventSystem::BeforeRender() {
    Refresh();
    // Scripts may have hidden or disabled the held button since the input was taken.
    pointer_->Check();
    trace_->Check(canvases_, CurrentMetrics());
}

void UIEventSystem::AfterSceneLoad() { Refresh(); }

}  // namespace engine
