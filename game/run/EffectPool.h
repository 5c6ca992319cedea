#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace VarnelGames {

// Copies of one burst effect kept for a stage, so that a burst played again and again makes no
// new object each time: an effect whose object is inactive is put away and free to play again.
// The copies are made in the current scene and go with it.
class EffectPool {
public:
    struct Fetched {
        engine::ParticleSystem* effect = nullptr;  // none when `source` carries no particle system
        bool made = false;                         // a new copy, not one put away
    };
    // The first effect put away, else a new copy of `source`, made once, put away and kept. A
    // source without a particle system makes nothing, where it would make a useless copy at
    // every call.
    Fetched Fetch(const engine::Ref<engine::SceneObject>& source);
    const std::vector<engine::Ref<engine::ParticleSystem>>& Members() const { return members_; }

private:
    std::vector<engine::Ref<engine::ParticleSystem>> members_;
};

}  // namespace VarnelGames
