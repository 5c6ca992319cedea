/*
 * Samples a clip by finding the first later keyframe that t has not reached and blending from the
 * one before it, with the easing of the key being approached.
 */
#include "engine/ui/UIAnimatorState.h"

#include <algorithm>

namespace engine {

UIKeyframe UIAnimatorState::At(float t) const {
    if (!(t > keys.front().time)) return keys.front();  // NaN too
    for (size_t i = 1; i < keys.size(); ++i) {
        const UIKeyframe& a = keys[i - 1];
        const UIKeyframe& b = keys[i];
        if (t >= b.time) continue;
        float span = b.time - a.time;
        float u = span > 0.0f ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 1.0f;
        // Slows both ends of the blend: u = 0.25 becomes 0.0625 * 2.5 = 0.15625.
        if (b.easing == UIEasing::SmoothStep) u = u * u * (3.0f - 2.0f * u);
        UIKeyframe k = b;
        k.time = t;
        k.anchoredPosition = a.anchoredPosition + (b.anchoredPosition - a.anchoredPosition) * u;
        k.scale = a.scale + (b.scale - a.scale) * u;
        k.alpha = a.alpha + (b.alpha - a.alpha) * u;
        return k;
    }
    return keys.back();
}

}  // namespace engine
