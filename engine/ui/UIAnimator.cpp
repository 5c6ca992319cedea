/*
 * Plays named keyframe states on the object's position, scale and alpha. Play starts a state and
 * shows its first keyframe at once, Update advances the time in later frames, and both write
 * through Apply. The current state is remembered by name and looked up through Find at each use.
 * PassingScale tells the layout how much of the present scale is animation still under way.
 */
#include "engine/ui/UIAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIRect.h"

namespace engine {

void UIAnimator::AddState(UIAnimatorState state) {
    // Sorting before the lookup covers both the replacing and the appending path; being stable, it
    // keeps keys with equal times in the order given.
    std::stable_sort(state.keys.begin(), state.keys.end(),
                     [](const UIKeyframe& a, const UIKeyframe& b) { return a.time < b.time; });
    for (auto& s : states) {
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    }
    states.push_back(std::move(state));
}

const UIAnimatorState* UIAnimator::Find(const std::string& name) const {
    for (const auto& s : states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool UIAnimator::Play(const std::string& name) {
    const UIAnimatorState* s = Find(name);
    if (!s) return false;
    // The name outlives changes to the list: AddState may move the states in memory, which would
    // leave a kept pointer dangling.
    current_ = name;
    time_ = 0.0f;
    startedInFrame_ = Owner().GetEngine().FramesBegun();
    Apply(*s);
    return true;
}

bool UIAnimator::Finished() const {
    const UIAnimatorState* s = Find(current_);
    return !s || time_ >= s->Length();
}

namespace {

// One axis of PassingScale: `axis` picks it from a keyframe's scale.
float PassingRatio(const UIAnimatorState& state, float current, float Vector2::*axis) {
    // The last key is the scale at rest, so the keys must not be empty. If it is zero, as when
    // something shrinks away, the largest key stands in: with keys 1 and 0, a current 0.5 gives
    // 0.5.
    float rest = std::fabs(state.keys.back().scale.*axis);
    if (!(rest > 0.0f)) {
        for (const UIKeyframe& k : state.keys) rest = std::max(rest, std::fabs(k.scale.*axis));
    }
    if (!(rest > 0.0f)) return 1.0f;
    float ratio = std::fabs(current) / rest;
    return ratio > 0.0f && std::isfinite(ratio) ? ratio : 1.0f;
}

}  // namespace

Vector2 UIAnimator::PassingScale() const {
    const UIAnimatorState* s = Find(current_);
    if (!s || !s->animateScale || s->keys.empty() || time_ >= s->Length()) return {1.0f, 1.0f};
    Vector3 now = GetTransform().LocalScale();
    return {PassingRatio(*s, now.x, &Vector2::x), PassingRatio(*s, now.y, &Vector2::y)};
}

void UIAnimator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

void UIAnimator::Update() {
    const UIAnimatorState* s = Find(current_);
    if (!s) return;
    // The frame Play was called in shows the first keyframe, wherever this Update falls in it.
    if (startedInFrame_ == Owner().GetEngine().FramesBegun()) return;
    if (time_ >= s->Length()) return;
    // Clamped to the length, so a long frame still applies the exact end of the state once before
    // the check above stops further writes.
    time_ = std::min(time_ + Owner().GetEngine().DeltaTime(), s->Length());
    Apply(*s);
}

void UIAnimator::Apply(const UIAnimatorState& state) {
    if (state.keys.empty()) return;
    UIKeyframe k = state.At(time_);
    if (state.animatePosition) {
        if (UIRect* r = GetComponent<UIRect>()) r->anchoredPosition = k.anchoredPosition;
    }
    if (state.animateScale) {
        Vector3 s = GetTransform().LocalScale();
        GetTransform().SetLocalScale({k.scale.x, k.scale.y, s.z});
    }
    if (state.animateAlpha) {
        // Fades the graphics on this object alone; those on its children keep their alpha.
        for (const auto& c : Owner().Components()) {
            if (auto* g = c->As<UIGraphic>(); g && g->IsAlive()) g->color.a = k.alpha;
        }
    }
}

void UIAnimator::DeclareSettings(SettingsVisitor& v) { v.Field("defaultState", defaultState); }

}  // namespace engine
