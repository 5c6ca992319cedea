#include "game/services/CoinManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Platform.h"

namespace VarnelGames {

void CoinManager::Awake() { registered = engine::ClaimFirstInstance(instance, *this); }

void CoinManager::Start() {
    // The game scene builds its services before the screens and the run controller, and Start
    // runs in the order behaviours woke: the balance is loaded before anything reads it.
    if (registered) ResetCoins();
}

void CoinManager::DeclareSettings(engine::SettingsVisitor& v) { v.Field("initialCoins", initialCoins); }

void CoinManager::ResetCoins() { currentCoins = engine::Platform::Prefs().GetInt(PPK_COINS, initialCoins); }

void CoinManager::AddCoins(int32_t amount) { SetCoins(int64_t{currentCoins} + amount); }

void CoinManager::RemoveCoins(int32_t amount) { SetCoins(int64_t{currentCoins} - amount); }

void CoinManager::SetCoins(int64_t balance) {
    // A stored balance comes from a file on the device: near the ends of the range an amount
    // would overflow, so the balance stops there.
    const int32_t before = currentCoins;
    currentCoins = static_cast<int32_t>(std::clamp<int64_t>(balance, std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
    engine::Platform::Prefs().SetInt(PPK_COINS, currentCoins);
    engine::Engine::Current().Emit(
        "coins", {{"balance", currentCoins}, {"delta", int64_t{currentCoins} - int64_t{before}}});
    CoinsUpdated.Raise(currentCoins);
}

}  // namespace VarnelGames
