/*
 * Compares the coin balance with the one from the previous Update and plays the pulse when they
 * differ.
 */
#include "game/screens/CoinCounterPulse.h"

#include "engine/core/Settings.h"
#include "engine/ui/UIAnimator.h"

#include "game/services/CoinManager.h"

namespace VarnelGames {

void CoinCounterPulse::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("animator", animator);
    v.Field("pulseState", pulseState);
}

// Makes the next Update only record the balance: 10 before hiding and 15 after gives no pulse.
void CoinCounterPulse::OnEnable() { seen_ = false; }

void CoinCounterPulse::Update() {
    CoinManager* wallet = CoinManager::Instance();
    if (!wallet) return;
    const int32_t now = wallet->Coins();
    if (seen_ && now != balance_) {
        if (engine::UIAnimator* a = animator.Get()) a->Play(pulseState);
    }
    seen_ = true;
    balance_ = now;
}

}  // namespace VarnelGames
