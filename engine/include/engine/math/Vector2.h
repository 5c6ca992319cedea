/*
 * Does 2D arithmetic on pairs of floats passed by value, with no shared state, so calls may come
 * in any order. Normalized and Distance both go through Magnitude, while Angle builds on Dot and
 * SqrMagnitude. Only the compound operators change a vector in place.
 */
#pragma once
#include <cmath>

namespace engine {

// A 2D vector in world units (or view coordinates, 0..1 from the bottom-left).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, so compare it with a squared length: (3, 4) gives 25, not 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Unit vector in the same direction; the zero vector stays zero.
    Vector2 Normalized() const {
        float m = Magnitude();
        // Lengths up to 1e-5 count as zero too, which keeps the division away from tiny divisors.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Unsigned angle between two directions, in degrees, 0..180.
    static float Angle(Vector2 from, Vector2 to);
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Holds the result between a and b: t = 1.5 gives b.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

inline float Vector2::Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    // A zero vector has no direction; answering 0 here avoids dividing by zero.
    if (denom < 1e-15f) return 0.0f;
    float c = Dot(from, to) / denom;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    // Radians to degrees: Right to Up has cosine 0, so about 1.5708 becomes 90.
    return std::acos(c) * 57.29578f;
}

}  // namespace engine
