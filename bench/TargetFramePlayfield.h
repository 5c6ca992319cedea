#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

// The playfield of BareBox2dPlayfield, answered the cheapest correct way: the sixteen knives
// never move in the target's own frame, so each frame turns the target, takes the throw's three
// upward rays into that frame (one sine and cosine) and tests them against the disc and the
// sixteen boxes there, with a slab test each. Nothing moves freely, so there is no step. The
// honest floor under the engine's headless frame: the same geometry and the same three rays,
// and no other work.
class TargetFramePlayfield {
public:
    static constexpr int kKnives = 16;
    static constexpr float kTargetX = 0.0f;
    static constexpr float kTargetY = 2.5f;
    static constexpr float kTargetRadius = 2.0f;
    static constexpr float kKnifeWidth = 0.5f;
    static constexpr float kKnifeHeight = 2.25f;
    static constexpr float kWaitingY = -4.5f;
    static constexpr float kRayLength = 10.0f;
    static constexpr float kTurnPerStep = 0.0523599f;  // 3 degrees

    TargetFramePlayfield() {
        const float r = kTargetRadius + 0.25f * kKnifeHeight;
        for (int i = 0; i < kKnives; ++i) {
            const float a = static_cast<float>(i) * (6.2831853f / kKnives);
            Box& b = boxes_[static_cast<size_t>(i)];
            b.cx = r * std::sin(a);
            b.cy = -r * std::cos(a);
            b.ux = std::cos(a);
            b.uy = std::sin(a);
        }
    }

    // One frame's turn and throw decision; whether the throw would meet a knife.
    bool Step() {
        angle_ += kTurnPerStep;
        const float s = std::sin(angle_);
        const float c = std::cos(angle_);
        // The ray's direction, straight up, in the target's frame.
        const float dx = s;
        const float dy = c;
        bool meets = false;
        const float xs[] = {-0.5f * kKnifeWidth, 0.5f * kKnifeWidth, 0.0f};
        for (float x : xs) {
            const float wx = x - kTargetX;
            const float wy = kWaitingY - kTargetY;
            const float px = c * wx + s * wy;
            const float py = -s * wx + c * wy;
            float best = Disc(px, py, dx, dy);
            bool knife = false;
            for (const Box& b : boxes_) {
                const float t = b.Hit(px, py, dx, dy);
                if (t < best) {
                    best = t;
                    knife = true;
                }
            }
            meets = meets || knife;
        }
        return meets;
    }

private:
    static constexpr float kNone = std::numeric_limits<float>::infinity();
    static constexpr float kReach2 = 0.25f * (kKnifeWidth * kKnifeWidth + kKnifeHeight * kKnifeHeight);

    struct Box {
        float cx, cy;  // centre in the target's frame
        float ux, uy;  // its width's axis; the height's is (-uy, ux)
        // The distance along the ray to the box, or kNone.
        float Hit(float px, float py, float dx, float dy) const {
            const float ox = px - cx;
            const float oy = py - cy;
            // Passing farther from the centre than the corners lie: no division needed.
            const float across = ox * dy - oy * dx;
            if (across * across > kReach2) return kNone;
            const float lo[] = {ox * ux + oy * uy, -ox * uy + oy * ux};
            const float ld[] = {dx * ux + dy * uy, -dx * uy + dy * ux};
            const float half[] = {0.5f * kKnifeWidth, 0.5f * kKnifeHeight};
            float enter = 0.0f;
            float leave = kRayLength;
            for (int k = 0; k < 2; ++k) {
                if (std::fabs(ld[k]) < 1e-12f) {
                    if (std::fabs(lo[k]) > half[k]) return kNone;
                    continue;
                }
                float t0 = (-half[k] - lo[k]) / ld[k];
                float t1 = (half[k] - lo[k]) / ld[k];
                if (t0 > t1) std::swap(t0, t1);
                enter = std::max(enter, t0);
                leave = std::min(leave, t1);
                if (enter > leave) return kNone;
            }
            return enter;
        }
    };

    // The distance along the ray to the disc at the target's centre, or kNone.
    static float Disc(float px, float py, float dx, float dy) {
        const float b = px * dx + py * dy;
        const float q = px * px + py * py - kTargetRadius * kTargetRadius;
        const float disc = b * b - q;
        if (disc < 0.0f) return kNone;
        const float t = -b - std::sqrt(disc);
        return t >= 0.0f && t <= kRayLength ? t : kNone;
    }

    std::array<Box, kKnives> boxes_{};
    float angle_ = 0.0f;
};
