#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class UIAnimator;
}

namespace VarnelGames {

// The coin counter answers every change of the balance with a short bounce of its animator, so
// that a coin picked up on the rim, a reward or a price paid is seen where the coins are
// counted. Only what happens while the counter is shown counts: a balance that changed while it
// was hidden is simply the balance when it shows again.
class CoinCounterPulse : public engine::Behaviour {
    ENGINE_COMPONENT(CoinCounterPulse)
public:
    // --- settings on the scene object ---
    engine::Ref<engine::UIAnimator> animator;
    std::string pulseState;

    void OnEnable() override;
    void Update() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

private:
    bool seen_ = false;  // the balance below is the one last shown
    int32_t balance_ = 0;
};

}  // namespace VarnelGames
