/*
 * Describes each motion as a list of timed keys in an animator state and hands it to Install,
 * which puts it on the object's own animator. The appearing motions share one state name and
 * become the animator's default state, while the counter's bounce is only added and waits to be
 * played by name. Nothing here runs per frame.
 */
#include "game/scenes/WidgetMotion.h"

#include <utility>

namespace VarnelGames::motion {

namespace {

using engine::UIAnimatorState;
using engine::UIEasing;
using engine::UIKeyframe;
using engine::Vector2;

constexpr float kPopFrom = 0.6f;
constexpr float kPopOver = 1.06f;
constexpr float kFadeSeconds = 0.2f;
// The boss banner: centred a little below the target and its knives, slightly smaller than at
// home so that it stays clear of the knife icons at the left; it holds there while the cover
// fades (a second) and reaches home by the time the player has seen the stage.
constexpr Vector2 kBossStage{0.0f, -760.0f};
constexpr float kBossHeld = 0.9f;
constexpr float kBossRiseFrom = 1.0f;
constexpr float kBossHome = 1.4f;

UIKeyframe Scale(float time, float scale, UIEasing easing = UIEasing::SmoothStep) {
    return {time, {}, {scale, scale}, 1.0f, easing};
}

// Reuses an animator the object already has, so one object can hold several states. The name is
// copied to defaultState before the state is moved away; the other order would read a moved-from
// string.
engine::UIAnimator& Install(engine::SceneObject& object, UIAnimatorState state, bool onShow) {
    auto* animator = object.GetComponent<engine::UIAnimator>();
    if (!animator) animator = &object.AddComponent<engine::UIAnimator>();
    if (onShow) animator->defaultState = state.name;
    animator->AddState(std::move(state));
    return *animator;
}

}  // namespace

engine::UIAnimator& PopIn(engine::SceneObject& object, float delay) {
    UIAnimatorState state;
    state.name = kAppear;
    // The keys from Scale carry an empty position, which must not be applied to the widget.
    state.animatePosition = false;
    state.animateScale = true;
    // The second key holds the small size until the delay is over. With a delay of 0.1 the keys
    // fall at 0, 0.1, 0.232 and 0.32 seconds; with none, the first two coincide at the same scale.
    state.keys = {Scale(0.0f, kPopFrom, UIEasing::Linear), Scale(delay, kPopFrom, UIEasing::Linear),
                  Scale(delay + kPopSeconds * 0.6f, kPopOver), Scale(delay + kPopSeconds, 1.0f)};
    return Install(object, std::move(state), true);
}

engine::UIAnimator& FadeIn(engine::UIImage& shade) {
    UIAnimatorState state;
    state.name = kAppear;
    state.animatePosition = false;
    state.animateAlpha = true;
    // The end alpha is read from the shade now, so its colour must be set before this call.
    state.keys = {{0.0f, {}, {1.0f, 1.0f}, 0.0f, UIEasing::Linear},
                  {kFadeSeconds, {}, {1.0f, 1.0f}, shade.color.a, UIEasing::Linear}};
    return Install(shade.Owner(), std::move(state), true);
}

engine::UIAnimator& Pulse(engine::SceneObject& counter) {
    UIAnimatorState state;
    state.name = kPulse;
    state.animatePosition = false;
    state.animateScale = true;
    state.keys = {Scale(0.0f, 1.0f), Scale(0.08f, 1.22f), Scale(0.3f, 1.0f)};
    return Install(counter, std::move(state), false);
}

engine::UIAnimator& BossIntro(engine::SceneObject& banner, engine::Vector2 home) {
    UIAnimatorState state;
    state.name = kAppear;
    state.animateScale = true;
    // The banner overshoots to 0.9 * 1.06 = 0.954, settles at 0.9 by 0.24 seconds, holds until
    // 1.0, then moves and grows to full size over 0.4 seconds.
    state.keys = {
        {0.0f, kBossStage, {0.5f, 0.5f}, 1.0f, UIEasing::Linear},
        {0.16f, kBossStage, {kBossHeld * kPopOver, kBossHeld * kPopOver}, 1.0f, UIEasing::SmoothStep},
        {0.24f, kBossStage, {kBossHeld, kBossHeld}, 1.0f, UIEasing::SmoothStep},
        {kBossRiseFrom, kBossStage, {kBossHeld, kBossHeld}, 1.0f, UIEasing::Linear},
        {kBossHome, home, {1.0f, 1.0f}, 1.0f, UIEasing::SmoothStep}};
    return Install(banner, std::move(state), true);
}

}  // namespace VarnelGames::motion
