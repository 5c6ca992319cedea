/*
 * Checks the coin wallet: where its balance comes from at the start, and that a change reaches the
 * stored preferences, the CoinsUpdated event and the trace alike. The fixture starts the game and
 * listens to the event through Heard, while the tests change the balance and compare all three.
 */
#include "game/services/CoinManager.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include "support/GameHarness.h"
#include "support/StageToml.h"

using VarnelGames::CoinManager;

namespace {

struct Heard {
    std::vector<int32_t> balances;
    void OnCoins(int32_t v) { balances.push_back(v); }
};

class CoinWallet : public ::testing::Test {
protected:
    void Begin(const std::vector<std::string>& overrides = {}) {
        h.Start(overrides);
        h.Frames(1);
        // Subscribed after the start, so only later changes are heard. The event is static and
        // outlives the fixture, so TearDown must take the listener off before heard is destroyed.
        CoinManager::CoinsUpdated.Subscribe<&Heard::OnCoins>(&heard);
    }
    void TearDown() override { CoinManager::CoinsUpdated.Unsubscribe<&Heard::OnCoins>(&heard); }
    CoinManager& wallet() { return *CoinManager::Instance(); }
    GameHarness h{UniformStages(3, 90)};
    Heard heard;
};

}  // namespace

TEST_F(CoinWallet, AFirstStartHasTheInitialCoinsAndWritesNothing) {
    Begin({"CoinManager.initialCoins=25"});
    EXPECT_EQ(wallet().Coins(), 25);
    EXPECT_FALSE(h.Prefs().HasKey(CoinManager::PPK_COINS));
    EXPECT_TRUE(h.Lines("coins").empty());
}

TEST_F(CoinWallet, EveryChangeIsStoredAnnouncedAndTraced) {
    // Written before Begin, because the wallet takes its stored balance when the game starts.
    h.Prefs().SetInt(CoinManager::PPK_COINS, 10);
    Begin({"CoinManager.initialCoins=25"});
    EXPECT_EQ(wallet().Coins(), 10);  // the stored balance, not the initial one
    wallet().AddCoins(1);
    EXPECT_EQ(h.Prefs().GetInt(CoinManager::PPK_COINS, -1), 11);
    wallet().RemoveCoins(11);  // the whole balance
    EXPECT_EQ(wallet().Coins(), 0);
    EXPECT_EQ(h.Prefs().GetInt(CoinManager::PPK_COINS, -1), 0);
    EXPECT_EQ(heard.balances, (std::vector<int32_t>{11, 0}));
    EXPECT_EQ(h.Field("coins", "balance"), (std::vector<std::string>{"11", "0"}));
    EXPECT_EQ(h.Field("coins", "delta"), (std::vector<std::string>{"1", "-11"}));
}

TEST_F(CoinWallet, ABalanceFromAFileStopsAtTheEndsOfTheRange) {
    h.Prefs().SetInt(CoinManager::PPK_COINS, INT_MAX - 1);
    Begin();
    wallet().AddCoins(5);
    EXPECT_EQ(wallet().Coins(), INT_MAX);
    wallet().RemoveCoins(INT_MAX);
    wallet().RemoveCoins(INT_MAX);
    // INT_MAX - INT_MAX is 0, and taking INT_MAX again gives -INT_MAX, which is INT_MIN + 1. The
    // balance may go below zero.
    EXPECT_EQ(wallet().Coins(), INT_MIN + 1);
    wallet().RemoveCoins(5);
    EXPECT_EQ(wallet().Coins(), INT_MIN);
    // Five were asked for but only one fitted, and the trace gives the change that was really
    // made.
    EXPECT_EQ(h.Field("coins", "delta").back(), "-1");
}

TEST_F(CoinWallet, ASecondWalletInAReloadedSceneRemovesItselfAndTheFirstKeepsItsBalance) {
    Begin();
    wallet().AddCoins(7);
    CoinManager* first = &wallet();
    h.FinishAndReload();
    EXPECT_EQ(CoinManager::Instance(), first);
    EXPECT_EQ(wallet().Coins(), 7);
    int wallets = 0;
    // A surviving wallet could be in either scene, so both are searched; objects already destroyed
    // but still listed are passed over.
    for (auto* scene : {&h.Engine().ActiveScene(), &h.Engine().PersistentScene()}) {
        for (const auto& o : scene->Objects())
            wallets += o->IsAlive() && o->GetComponent<CoinManager>() ? 1 : 0;
    }
    EXPECT_EQ(wallets, 1);
    // The single line is from AddCoins(7): the reload changed no balance.
    EXPECT_EQ(h.Lines("coins").size(), 1u);
}
