#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"

namespace VarnelGames {

// The player's coin balance, kept in the preference store. One service for the whole life of
// the game: the first instance registers itself and survives scene loads, a later one removes
// its own object at once.
class CoinManager : public engine::Behaviour {
    ENGINE_COMPONENT(CoinManager)
public:
    static CoinManager* Instance() { return instance.Get(); }
    // Raised with the new balance after every AddCoins and RemoveCoins.
    static inline engine::StaticEvent<int32_t> CoinsUpdated{engine::StaticEvent<int32_t>::WithNoOpHandler{}};

    int32_t Coins() const { return currentCoins; }

    // The balance becomes the stored one, or initialCoins on a first start. Writes nothing and
    // announces nothing.
    void ResetCoins();
    // Both store the new balance at once and announce it. RemoveCoins does not check that the
    // balance covers the amount: the caller compares Coins with the price first. A balance
    // stops at the ends of the 32-bit range rather than wrapping.
    void AddCoins(int32_t amount);
    void RemoveCoins(int32_t amount);

    void Awake() override;
    void Start() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

    static constexpr const char* PPK_COINS = "VARNEL_COINS";

private:
    void SetCoins(int64_t balance);

    static inline engine::Ref<CoinManager> instance;

    // --- settings on the scene object ---
    int32_t initialCoins = 0;  // the balance of a first start

    int32_t currentCoins = 0;
    bool registered = false;
};

}  // namespace VarnelGames
