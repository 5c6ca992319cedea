#pragma once
#include "engine/core/Behaviour.h"

namespace VarnelGames {

// A boss's own behaviour: none yet. A boss stage is a target with its own picture, name and
// settings, all of which the run controller sets up.
class BossController : public engine::Behaviour {
    ENGINE_COMPONENT(BossController)
public:
    void Start() override {}
    void Update() override {}
};

}  // namespace VarnelGames
