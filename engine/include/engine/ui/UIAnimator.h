#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/UIAnimatorState.h"

namespace engine {

// Plays named states (clips of keyframes, see UIAnimatorState) on its object: the UIRect's
// anchored position, the local scale, and the alpha of every widget on the object. Play(name)
// starts a state from its start and shows its first keyframe at once, in the frame it is
// called; from the next frame it advances with game time, in Update, until its last keyframe,
// which then holds. `defaultState`, when set, plays each time the object becomes active.
class UIAnimator : public Behaviour {
    ENGINE_COMPONENT(UIAnimator)
public:
    UIAnimator() = default;

    // --- settings on the scene object ---
    std::vector<UIAnimatorState> states;
    std::string defaultState;

    // Adds a state, its keyframes sorted by time; one of the same name is replaced.
    void AddState(UIAnimatorState state);
    bool HasState(const std::string& name) const { return Find(name) != nullptr; }
    // Starts the named state; false, and nothing changes, for a name it does not have.
    bool Play(const std::string& name);
    // The state playing (or held at its end); empty before any.
    const std::string& CurrentState() const { return current_; }
    // Seconds into the current state, and whether its last keyframe has been reached.
    float StateTime() const { return time_; }
    bool Finished() const;
    // While a state that moves the scale plays, the object's local scale over the scale it comes
    // to rest at (its last keyframe's, or the largest of a state that ends at nothing); 1 on an
    // axis otherwise. Widgets keep the rasters of their size at rest through it.
    Vector2 PassingScale() const;

    void OnEnable() override;
    void Update() override;
    void DeclareSettings(SettingsVisitor& v) override;

private:
    const UIAnimatorState* Find(const std::string& name) const;
    void Apply(const UIAnimatorState& state);

    std::string current_;
    float time_ = 0.0f;
    uint64_t startedInFrame_ = 0;  // frames begun when Play was called
};

}  // namespace engine
