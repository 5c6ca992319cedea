#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle of floats: its corner with the smallest coordinates, then its size.
// In canvas units and view coordinates y points up, so (x, y) is the bottom-left corner; in
// output pixels y points down, so it is the top-left one.
struct UIBox {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Centre() const { return {x + 0.5f * width, y + 0.5f * height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    // Nothing inside (NaN sizes too).
    constexpr bool Empty() const { return !(width > 0.0f && height > 0.0f); }
    // Edges included on the low side, excluded on the high one, as pixels are.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    // The part both cover; empty (zero size) when they do not meet.
    constexpr UIBox Intersect(const UIBox& o) const {
        float left = x > o.x ? x : o.x;
        float low = y > o.y ? y : o.y;
        float right = XMax() < o.XMax() ? XMax() : o.XMax();
        float high = YMax() < o.YMax() ? YMax() : o.YMax();
        if (!(right > left) || !(high > low)) return {left, low, 0.0f, 0.0f};
        return {left, low, right - left, high - low};
    }
    constexpr bool operator==(const UIBox&) const = default;
};

}  // namespace engine
