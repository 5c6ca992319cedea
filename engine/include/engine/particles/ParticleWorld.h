#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

class Engine;
class ParticleSystem;

// Moves every particle system of the running world once a frame, in the update phase (after the
// behaviours' Update), whether the frame is drawn or not: drawing only shows what this left.
// Systems are stepped in the order they entered the world, and each gets a number of its own
// from that order, which seeds its generator, so a run is the same with or without drawing.
class ParticleWorld : public EngineModule {
public:
    // Makes the module and hands it to the engine, which owns it from then on. Install it before
    // the first scene loads: a system that enters a world without one never moves.
    static ParticleWorld& Install(Engine& engine);

    void Update(double deltaTime) override;

    // Engine use, from ParticleSystem: a system entering the running world gets its number.
    uint32_t Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    size_t Count() const { return systems_.size(); }

private:
    std::vector<ParticleSystem*> systems_;
    uint32_t entered_ = 0;
};

}  // namespace engine
