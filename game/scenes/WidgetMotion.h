#pragma once
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIImage.h"

namespace VarnelGames {

// How the screens move. Nothing here changes what a screen does or when: every motion plays on
// an object's own animator while the game goes on, and a widget's centre never moves during a
// pop, so a press aimed at a button lands while it grows.
namespace motion {

// The animator state that plays each time a popping or fading object is shown.
inline constexpr const char* kAppear = "Appear";
// The coin counter's bounce, played by CoinCounterPulse.
inline constexpr const char* kPulse = "Pulse";
inline constexpr float kPopSeconds = 0.22f;

// Each time the object is shown it grows from a little over half its size to a touch over its
// size and settles, `delay` seconds after it shows, so the parts of a panel can arrive one after
// another.
engine::UIAnimator& PopIn(engine::SceneObject& object, float delay = 0.0f);
// Each time the shade is shown it darkens from clear to its own colour's alpha.
engine::UIAnimator& FadeIn(engine::UIImage& shade);
// An animator on the counter's object with the bounce of a changed balance.
engine::UIAnimator& Pulse(engine::SceneObject& counter);
// Each time the boss banner is shown (a boss's stage begins) it comes up in the middle of the
// screen, below the target, while the cover fades, then rises to `home`, its place at the top.
engine::UIAnimator& BossIntro(engine::SceneObject& banner, engine::Vector2 home);

}  // namespace motion

}  // namespace VarnelGames
