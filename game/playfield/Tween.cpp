/*
 * Adds up frame times and turns them into a progress that ends on exactly 1, with a branch of its
 * own for the end.
 */
#include "game/playfield/Tween.h"

#include "engine/core/Engine.h"

namespace VarnelGames {

bool Tween::Step(double frameSeconds) {
    if (Over()) return false;
    elapsed_ += frameSeconds;
    return true;
}

bool Tween::Step() { return Step(static_cast<double>(engine::Engine::Current().DeltaTime())); }

float Tween::Progress() const {
    if (Over()) return 1.0f;
    // The divisor is above 0 here, since Over() already holds for a duration of 0, below 0 or NaN.
    const double share = elapsed_ / seconds_;
    return share > 0.0 ? static_cast<float>(share) : 0.0f;
}

engine::Vector2 Tween::Lerp(engine::Vector2 a, engine::Vector2 b, float progress) {
    return progress >= 1.0f ? b : engine::Vector2::Lerp(a, b, progress);
}

engine::Color Tween::Lerp(engine::Color a, engine::Color b, float progress) {
    return progress >= 1.0f ? b : engine::Color::Lerp(a, b, progress);
}

}  // namespace VarnelGames
