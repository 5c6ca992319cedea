/*
 * Builds the widgets of a screen in two steps. Put or Fill first makes a child object under the
 * parent and gives it a rect; the other functions then add an image, text or button to the object
 * that owns that rect. Each returns a reference to what it added, so a caller can go on adjusting
 * it.
 */
#include "game/scenes/WidgetKit.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace VarnelGames::widgets {

engine::UIRect& Put(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                    engine::Vector2 centre, engine::Vector2 size) {
    engine::SceneObject& o = parent.GetEngine().CreateObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    engine::UIRect& r = o.AddComponent<engine::UIRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = centre;
    r.sizeDelta = size;
    return r;
}

engine::UIRect& Fill(engine::SceneObject& parent, const std::string& name, float inset) {
    engine::SceneObject& o = parent.GetEngine().CreateObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    engine::UIRect& r = o.AddComponent<engine::UIRect>();
    r.Stretch(inset);
    return r;
}

engine::UIImage& Picture(engine::UIRect& rect, const std::string& art, engine::Vector2 shape) {
    auto& image = rect.Owner().AddComponent<engine::UIImage>(engine::Sprite(art, shape));
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

engine::UIImage& Flat(engine::UIRect& rect, engine::Color color) {
    auto& image = rect.Owner().AddComponent<engine::UIImage>();
    image.color = color;
    image.raycastTarget = false;
    return image;
}

engine::UIImage& Shade(engine::UIRect& rect, engine::Color color) {
    // Only the fillsScreen flag sets a shade apart from a flat colour, so the rect itself, and
    // whatever is laid out in it, stays as it was.
    engine::UIImage& image = Flat(rect, color);
    image.fillsScreen = true;
    return image;
}

engine::UIText& Label(engine::UIRect& rect, std::string text, TextStyle style, std::string traceName) {
    auto& label = rect.Owner().AddComponent<engine::UIText>(std::move(text), style.size);
    label.bold = style.bold;
    label.alignment = style.alignment;
    label.color = style.color;
    label.bestFit = true;
    // Shrinking stops at half the asked size: a style of 40 goes no lower than 20.
    label.minFontSize = style.size * 0.5f;
    label.traceName = std::move(traceName);
    return label;
}

engine::UIButton& Button(engine::UIRect& rect, const std::string& art, std::string traceName) {
    // The drawing's shape is taken from sizeDelta at this moment, so the rect needs its final size
    // before this call.
    auto& image = rect.Owner().AddComponent<engine::UIImage>(engine::Sprite(art, rect.sizeDelta));
    image.preserveAspect = true;
    auto& button = rect.Owner().AddComponent<engine::UIButton>();
    button.traceName = std::move(traceName);
    return button;
}

engine::UIButton& PressBlocker(engine::UIRect& rect) {
    // An image already on the object, such as a shade's, is kept with its colour. Flat and Shade
    // turn raycastTarget off, so this has to run after them for the blocker to catch presses.
    if (!rect.Owner().GetComponent<engine::UIImage>()) {
        // An invisible target for the presses.
        auto& image = rect.Owner().AddComponent<engine::UIImage>();
        image.color = engine::Color::Clear();
    }
    rect.Owner().GetComponent<engine::UIImage>()->raycastTarget = true;
    auto& button = rect.Owner().AddComponent<engine::UIButton>();
    button.pressedColor = engine::Color::White();
    button.disabledColor = engine::Color::White();
    button.pressedScale = 1.0f;
    return button;
}

}  // namespace VarnelGames::widgets
