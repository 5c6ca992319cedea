#pragma once

namespace engine {

// A rectangle of whole output pixels: its top-left corner, then its size.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const PixelRect&) const = default;
    bool Empty() const { return w <= 0 || h <= 0; }
    // The part both cover; empty when they do not meet.
    PixelRect Intersect(const PixelRect& o) const {
        int left = x > o.x ? x : o.x;
        int top = y > o.y ? y : o.y;
        int right = x + w < o.x + o.w ? x + w : o.x + o.w;
        int bottom = y + h < o.y + o.h ? y + h : o.y + o.h;
        if (right <= left || bottom <= top) return {left, top, 0, 0};
        return {left, top, right - left, bottom - top};
    }
};

}  // namespace engine
