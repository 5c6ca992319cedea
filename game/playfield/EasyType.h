#pragma once

#include "game/playfield/LerpType.h"

namespace VarnelGames {

// Easing curves over t: each maps 0 to 0 and 1 to 1. Nothing is clamped, so a t outside [0, 1]
// follows the polynomial on past its ends (EaseOutQuad(1.1) is 0.99). Piecewise curves switch
// formula at t = 0.5, which already belongs to the second half; a NaN t takes the second half too.
// All arithmetic is single precision, so the same t gives the same value on every platform.
class EasyType {
public:
    static float Liner(float t);
    static float EaseInQuad(float t);
    static float EaseOutQuad(float t);
    static float EaseInOutQuad(float t);
    static float EaseInCubic(float t);
    static float EaseOutCubic(float t);
    static float EaseInOutCubic(float t);
    static float EaseInQuart(float t);
    static float EaseOutQuart(float t);
    static float EaseInOutQuart(float t);
    static float EaseInQuint(float t);
    static float EaseOutQuint(float t);
    static float EaseInOutQuint(float t);

    // Evaluates the curve named by lerpType. Liner, and any number that is not a known curve
    // (stored data may come from a newer build), give t back unchanged.
    static float MatchedLerpType(LerpType lerpType, float t);
};

}  // namespace VarnelGames
