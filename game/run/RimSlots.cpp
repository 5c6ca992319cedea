/*
 * Keeps a shrinking list of world positions on a target's rim. Take fills it and records the
 * target's centre and angle, which Place later needs to carry a slot along with the target. Fit
 * only trims requested counts to the list's size; Place alone uses slots up.
 */
#include "game/run/RimSlots.h"

#include <algorithm>
#include <cmath>

namespace VarnelGames {

using engine::Vector2;

void RimSlots::Take(Vector2 centre, float radius, float angle) {
    free_.clear();
    centre_ = centre;
    angle_ = angle;
    Vector2 up = Vector2::Up(), down = Vector2::Down(), left = Vector2::Left(), right = Vector2::Right();
    Vector2 a = (up + left).Normalized(), b = (up + right).Normalized();
    Vector2 d = (down + left).Normalized(), e = (down + right).Normalized();
    for (Vector2 dir : {up, down, left, right, a, b, d, e, (a + left).Normalized(), (a + up).Normalized(),
                        (b + right).Normalized(), (b + up).Normalized(), (d + left).Normalized(),
                        (d + down).Normalized(), (e + right).Normalized(), (e + down).Normalized()}) {
        free_.push_back(centre + dir * radius);
    }
}

RimSlots::Counts RimSlots::Fit(Counts wanted, bool hasCoin, bool hasStaticKnife, bool hasObstacle) const {
    // Shared by the three calls below, so their order is the priority: with 16 free, a wish for
    // 10, 8 and 3 yields 10, 6 and 0.
    int64_t left = static_cast<int64_t>(free_.size());
    auto fit = [&left](int32_t count, bool has) {
        const int32_t n = has ? static_cast<int32_t>(std::clamp<int64_t>(count, 0, left)) : 0;
        left -= n;
        return n;
    };
    Counts fitted;
    fitted.coins = fit(wanted.coins, hasCoin);
    fitted.staticKnives = fit(wanted.staticKnives, hasStaticKnife);
    fitted.obstacles = fit(wanted.obstacles, hasObstacle);
    return fitted;
}

RimSlots::Placement RimSlots::Place(size_t index, Vector2 centre, float angle) {
    const Vector2 slot = free_[index];
    // Radians turned since Take; the stored slots themselves are never rotated.
    const float turn = (angle - angle_) * 0.017453292f;
    const Vector2 s = slot - centre_;
    const Vector2 p = centre + Vector2{s.x * std::cos(turn) - s.y * std::sin(turn),
                                       s.x * std::sin(turn) + s.y * std::cos(turn)};
    const Vector2 d = (p - centre).Normalized();
    const float a = Vector2::Angle(d, Vector2::Up());
    Placement placed;
    placed.position = p;
    // The angle to up is the same on both sides, so the right side is mirrored: straight right
    // gives 90, hence 270.
    placed.turn = p.x > centre.x ? 360.0f - a : a;
    double traced = std::atan2(static_cast<double>(d.y), static_cast<double>(d.x)) * 180.0 / 3.14159265358979;
    if (traced < 0.0) traced += 360.0;
    traced = std::round(traced * 1000.0) / 1000.0;
    // Rounding can reach the excluded end: 359.9996 becomes 360, then 0.
    if (traced >= 360.0) traced -= 360.0;
    placed.traceAngle = traced;
    // Later slots shift down one, so indices chosen earlier go stale.
    free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(index));
    return placed;
}

}  // namespace VarnelGames
