#include "engine/particles/ParticleWorld.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

ParticleWorld& ParticleWorld::Install(Engine& engine) {
    return engine.AddModule(std::make_unique<ParticleWorld>());
}

void ParticleWorld::Update(double deltaTime) {
    // Stepping a system never makes or destroys one, so the list stands still during the walk.
    const float dt = static_cast<float>(deltaTime);
    for (ParticleSystem* system : systems_) {
        if (system->Owner().ActiveInHierarchy()) system->Simulate(dt);
    }
}

uint32_t ParticleWorld::Add(ParticleSystem& system) {
    systems_.push_back(&system);
    return ++entered_;
}

void ParticleWorld::Remove(ParticleSystem& system) { std::erase(systems_, &system); }

}  // namespace engine
