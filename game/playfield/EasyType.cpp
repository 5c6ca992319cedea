/*
 * Computes easing curves as plain polynomials of t and keeps no state, so calls can come in any
 * order. MatchedLerpType turns a curve's number into a call of the matching function, which is how
 * the target's rotation reaches them. An Out curve is its In curve turned half round about (0.5,
 * 0.5), and an InOut curve joins a scaled In half to a scaled Out half.
 */
#include "game/playfield/EasyType.h"

namespace VarnelGames {

float EasyType::Liner(float t) { return t; }

float EasyType::EaseInQuad(float t) { return t * t; }

float EasyType::EaseOutQuad(float t) { return (2.0f - t) * t; }

float EasyType::EaseInOutQuad(float t) {
    if (t < 0.5f) {
        return 2.0f * t * t;
    }
    // Meets the first half without a jump: at 0.5 it gives 3 * 0.5 - 1 = 0.5, and at 0.75 it gives
    // 0.875.
    return (4.0f - 2.0f * t) * t - 1.0f;
}

float EasyType::EaseInCubic(float t) { return t * t * t; }

float EasyType::EaseOutCubic(float t) {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}

float EasyType::EaseInOutCubic(float t) {
    if (t < 0.5f) {
        return 4.0f * t * t * t;
    }
    const float u = t - 1.0f;
    const float v = 2.0f * t - 2.0f;
    return u * v * v + 1.0f;
}

float EasyType::EaseInQuart(float t) { return t * t * t * t; }

float EasyType::EaseOutQuart(float t) {
    const float u = t - 1.0f;
    // The fourth power loses the sign of u, so it is subtracted, where the cubic and quintic keep
    // the sign and are added.
    return 1.0f - u * u * u * u;
}

float EasyType::EaseInOutQuart(float t) {
    if (t < 0.5f) {
        return 8.0f * t * t * t * t;
    }
    const float u = t - 1.0f;
    return 1.0f - 8.0f * u * u * u * u;
}

float EasyType::EaseInQuint(float t) { return t * t * t * t * t; }

float EasyType::EaseOutQuint(float t) {
    const float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}

float EasyType::EaseInOutQuint(float t) {
    if (t < 0.5f) {
        return 16.0f * t * t * t * t * t;
    }
    const float u = t - 1.0f;
    return 16.0f * u * u * u * u * u + 1.0f;
}

float EasyType::MatchedLerpType(LerpType lerpType, float t) {
    switch (lerpType) {
        case LerpType::Liner:
            return Liner(t);
        case LerpType::EaseInQuad:
            return EaseInQuad(t);
        case LerpType::EaseOutQuad:
            return EaseOutQuad(t);
        case LerpType::EaseInOutQuad:
            return EaseInOutQuad(t);
        case LerpType::EaseInCubic:
            return EaseInCubic(t);
        case LerpType::EaseOutCubic:
            return EaseOutCubic(t);
        case LerpType::EaseInOutCubic:
            return EaseInOutCubic(t);
        case LerpType::EaseInQuart:
            return EaseInQuart(t);
        case LerpType::EaseOutQuart:
            return EaseOutQuart(t);
        case LerpType::EaseInOutQuart:
            return EaseInOutQuart(t);
        case LerpType::EaseInQuint:
            return EaseInQuint(t);
        case LerpType::EaseOutQuint:
            return EaseOutQuint(t);
        case LerpType::EaseInOutQuint:
            return EaseInOutQuint(t);
    }
    // LerpType can hold any int32_t, so a number such as 13 matches no case and ends up here.
    return t;
}

}  // namespace VarnelGames
