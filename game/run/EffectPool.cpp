/*
 * Looks for an inactive copy before making one. The caller has to activate what it gets, or the
 * next Fetch() returns the same effect again.
 */
#include "game/run/EffectPool.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"

namespace VarnelGames {

EffectPool::Fetched EffectPool::Fetch(const engine::Ref<engine::SceneObject>& source) {
    for (const auto& member : members_) {
        engine::ParticleSystem* par = member.Get();
        if (par && !par->Owner().ActiveInHierarchy()) return {par, false};
    }
    engine::SceneObject* made = source.Get();
    if (!made || !made->GetComponent<engine::ParticleSystem>()) return {};
    engine::SceneObject& copy =
        engine::Engine::Current().Instantiate(*made, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    auto* par = copy.GetComponent<engine::ParticleSystem>();
    members_.emplace_back(par);
    // Made inactive at once, so a new copy reaches the caller in the same state as a reused one.
    copy.SetActive(false);
    return {par, true};
}

}  // namespace VarnelGames
