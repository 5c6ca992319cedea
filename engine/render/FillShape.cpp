/*
 * Builds the outline of a partly filled rectangle, as points with texture coordinates. Of turns
 * away empty input, then either Edge cuts the box down to four corners or Radial lays out a fan:
 * the centre, then rim points in sweep order. Both append through Add, which measures uv against
 * the full box, so a partial fill crops the image instead of squeezing it.
 */
#include "render/FillShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

struct Box {
    Vector2 centre;
    float halfWidth;
    float halfHeight;
    float Left() const { return centre.x - halfWidth; }
    float Top() const { return centre.y - halfHeight; }
};

// The arrays must hold 7 points, the most Radial adds: centre, start, four corners and end.
void Add(FillShape& s, const Box& b, Vector2 p) {
    s.points[s.count] = p;
    s.uv[s.count] = {(p.x - b.Left()) / (2.0f * b.halfWidth), (p.y - b.Top()) / (2.0f * b.halfHeight)};
    ++s.count;
}

// Where a ray from the centre at `angle` (radians, clockwise on screen from the right) leaves
// the rectangle.
Vector2 Rim(const Box& b, float angle) {
    float dx = std::cos(angle);
    float dy = std::sin(angle);
    // A direction almost parallel to an axis never meets that pair of sides; the huge distance
    // avoids a division by zero and lets the other pair decide.
    float tx = std::fabs(dx) > 1e-6f ? b.halfWidth / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? b.halfHeight / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return {b.centre.x + dx * t, b.centre.y + dy * t};
}

float StartAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right:
            return 0.0f;
        case FillOrigin::Bottom:
            return 0.5f * kPi;
        case FillOrigin::Left:
            return kPi;
        case FillOrigin::Top:
            break;
    }
    return -0.5f * kPi;
}

void Radial(FillShape& s, const Box& b, FillOrigin origin, bool clockwise, float amount) {
    const float sweep = amount * 2.0f * kPi;
    const float start = StartAngle(origin);
    const float way = clockwise ? 1.0f : -1.0f;
    // The corners, as angles past the start along the sweep.
    float corner = std::atan2(b.halfHeight, b.halfWidth);
    float corners[4] = {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner};
    float passed[4];
    int n = 0;
    for (float c : corners) {
        // fmod keeps the sign of its input, so negative results are moved up a turn. For a square
        // filled clockwise from the top, the corners come out at 135, 225, 315 and 45 degrees,
        // hence the sort below.
        float past = std::fmod(way * (c - start), 2.0f * kPi);
        if (past < 0.0f) past += 2.0f * kPi;
        // A corner at either end of the sweep is skipped, as the start or end point already lies
        // there.
        if (past > 1e-5f && past < sweep - 1e-5f) passed[n++] = past;
    }
    // At most four, in order by hand: std::sort's insertion pass for larger runs is what g++'s
    // bounds warning cannot see past.
    for (int i = 1; i < n; ++i) {
        for (int j = i; j > 0 && passed[j] < passed[j - 1]; --j) std::swap(passed[j], passed[j - 1]);
    }
    Add(s, b, b.centre);
    Add(s, b, Rim(b, start));
    for (int i = 0; i < n; ++i) Add(s, b, Rim(b, start + way * passed[i]));
    Add(s, b, Rim(b, start + way * sweep));
}

void Edge(FillShape& s, const Box& b, FillMethod method, FillOrigin origin, float amount) {
    float left = b.Left();
    float top = b.Top();
    float right = b.centre.x + b.halfWidth;
    float bottom = b.centre.y + b.halfHeight;
    if (method == FillMethod::Horizontal) {
        // With width 8, amount 0.25 and origin Right, shown is 2 and u runs from 0.75 to 1.
        float shown = 2.0f * b.halfWidth * amount;
        if (origin == FillOrigin::Right) {
            left = right - shown;
        } else {
            right = left + shown;
        }
    } else if (origin == FillOrigin::Top) {
        bottom = top + 2.0f * b.halfHeight * amount;
    } else {
        top = bottom - 2.0f * b.halfHeight * amount;
    }
    Add(s, b, {left, top});
    Add(s, b, {right, top});
    Add(s, b, {right, bottom});
    Add(s, b, {left, bottom});
}

}  // namespace

FillShape FillShape::Of(Vector2 centre, float width, float height, FillMethod method, FillOrigin origin,
                        bool clockwise, float amount) {
    FillShape s;
    if (!(amount > 0.0f) || !(width > 0.0f) || !(height > 0.0f)) return s;  // NaN too
    amount = std::min(amount, 1.0f);
    Box b{centre, 0.5f * width, 0.5f * height};
    if (method == FillMethod::Radial360) {
        Radial(s, b, origin, clockwise, amount);
    } else {
        // None becomes a full horizontal fill, whatever positive amount was given.
        Edge(s, b, method == FillMethod::None ? FillMethod::Horizontal : method, origin,
             method == FillMethod::None ? 1.0f : amount);
    }
    return s;
}

}  // namespace engine
