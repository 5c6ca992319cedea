#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"

namespace engine {
class Engine;
}

// Small widget trees for the widget tests, built the way game code builds them, and the
// pointer input a person would give them.
namespace uitest {

// The first canvas brings the widget layer, as the game installs it before anything else.
inline engine::Canvas& MakeCanvas(engine::Engine& e, const std::string& name = "canvas") {
    engine::UIEventSystem::Install(e);
    return e.CreateObject(name).AddComponent<engine::Canvas>();
}

// An object under `parent`, placed by a UIRect anchored (with its pivot) at `anchor` of the
// parent, `position` away from it, `size` large.
inline engine::UIRect& Placed(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                              engine::Vector2 position, engine::Vector2 size) {
    engine::SceneObject& o = parent.GetEngine().CreateObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    engine::UIRect& r = o.AddComponent<engine::UIRect>();
    r.Place(anchor, position, size);
    return r;
}

// A flat-coloured image, centred `position` away from the parent's centre.
inline engine::UIImage& Box(engine::SceneObject& parent, const std::string& name, engine::Vector2 position,
                            engine::Vector2 size, engine::Color color = engine::Color::White()) {
    engine::UIRect& r = Placed(parent, name, {0.5f, 0.5f}, position, size);
    engine::UIImage& image = r.Owner().AddComponent<engine::UIImage>();
    image.color = color;
    return image;
}

// A button on a flat-coloured image that counts its clicks.
struct CountingButton {
    engine::UIButton* button = nullptr;
    engine::UIImage* image = nullptr;
    int clicks = 0;
    uint64_t clickedInFrame = 0;
};

inline void MakeButton(CountingButton& b, engine::SceneObject& parent, const std::string& name,
                       engine::Vector2 position, engine::Vector2 size,
                       engine::Color color = {1.0f, 0.0f, 0.0f, 1.0f}) {
    b.image = &Box(parent, name, position, size, color);
    b.button = &b.image->Owner().AddComponent<engine::UIButton>();
    engine::Engine* e = &parent.GetEngine();
    b.button->AddHandler([&b, e] {
        ++b.clicks;
        b.clickedInFrame = e->FrameCount();
    });
}

inline void Queue(engine::Engine& e, engine::InputEvent::Kind kind, engine::Vector2 view) {
    e.GetInput().Queue({kind, view, ""});
}
inline void Tap(engine::Engine& e, engine::Vector2 view) { Queue(e, engine::InputEvent::Kind::Tap, view); }
inline void Press(engine::Engine& e, engine::Vector2 view) {
    Queue(e, engine::InputEvent::Kind::Press, view);
}
inline void Move(engine::Engine& e, engine::Vector2 view) { Queue(e, engine::InputEvent::Kind::Move, view); }
inline void Release(engine::Engine& e, engine::Vector2 view) {
    Queue(e, engine::InputEvent::Kind::Release, view);
}

inline void Frames(engine::Engine& e, int n = 1) {
    for (int i = 0; i < n; ++i) e.RunFrame(engine::Engine::kFixedDeltaTime);
}

// A canvas point (canvas units, y up) of the 720 x 1280 reference output as a view point.
inline engine::Vector2 ViewOf(engine::Vector2 canvas) { return {canvas.x / 720.0f, canvas.y / 1280.0f}; }

}  // namespace uitest
