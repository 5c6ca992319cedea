/*
 * Derives a component's activity from its own flag and its owner's state.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SceneObject::ActivityChanged();
    // The flag is stored by now, so IsActiveAndEnabled already gives the new answer inside the
    // hook.
    if (owner_ && owner_->IsLive() && owner_->ActiveInHierarchy()) OnActiveChanged(enabled);
}

}  // namespace engine
