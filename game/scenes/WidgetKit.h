#pragma once
#include <string>

#include "engine/core/Listener.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawItem.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

namespace engine {
class Engine;
class SceneObject;
}

namespace VarnelGames {

// Small steps the screen builders share to put widgets together from code. Positions are in
// canvas units (the 720 x 1280 reference layout, y up): `anchor` is a point of the parent's rect
// (0..1), and `centre` how far the widget's centre lies from it.
namespace widgets {

// A child of `parent` with a rect of its own.
engine::UIRect& Put(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                    engine::Vector2 centre, engine::Vector2 size);
// A child that fills its parent, less `inset` on every side.
engine::UIRect& Fill(engine::SceneObject& parent, const std::string& name, float inset = 0.0f);

// A picture from assets/art, kept in the shape of its drawing (`shape`, width by height); it
// takes no presses, so what it decorates stays pressable.
engine::UIImage& Picture(engine::UIRect& rect, const std::string& art, engine::Vector2 shape);
// A flat colour over the whole rect; no press either.
engine::UIImage& Flat(engine::UIRect& rect, engine::Color color);
// A flat colour behind a whole screen: drawn out to the real edges, over a notch's strip and a
// gesture bar's too, while what the rect holds keeps to the safe area. No press.
engine::UIImage& Shade(engine::UIRect& rect, engine::Color color);

struct TextStyle {
    float size = 40.0f;
    bool bold = true;
    engine::TextAlign alignment = engine::TextAlign::Centre;
    engine::Color color = engine::Color::White();
};
// One line of text that shrinks to fit its rect's width; traced under `traceName` when given.
engine::UIText& Label(engine::UIRect& rect, std::string text, TextStyle style, std::string traceName = {});

// A button on a picture, traced under `traceName` (its handler's name).
engine::UIButton& Button(engine::UIRect& rect, const std::string& art, std::string traceName);
// A full-rect button that only swallows presses, so that nothing under a panel is pressed
// through it; it shows no feedback and is not traced.
engine::UIButton& PressBlocker(engine::UIRect& rect);

}  // namespace widgets

}  // namespace VarnelGames
