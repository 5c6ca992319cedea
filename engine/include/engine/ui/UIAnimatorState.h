#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// How a keyframe is reached from the one before it.
enum class UIEasing { Linear, SmoothStep };

// One moment of an animator state: where the object's UIRect is placed, its local scale and
// the alpha of the widgets on it, `time` seconds after the state starts.
struct UIKeyframe {
    float time = 0.0f;
    Vector2 anchoredPosition;
    Vector2 scale{1.0f, 1.0f};
    float alpha = 1.0f;
    UIEasing easing = UIEasing::Linear;
};

// A named clip: keyframes in time order, and which of their values it moves (the others stay
// as they are). Its last keyframe holds once it is reached.
struct UIAnimatorState {
    std::string name;
    std::vector<UIKeyframe> keys;
    bool animatePosition = true;
    bool animateScale = false;
    bool animateAlpha = false;

    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
    // The values at `t` seconds in; keys must not be empty.
    UIKeyframe At(float t) const;
};

}  // namespace engine
