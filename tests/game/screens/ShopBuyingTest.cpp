/*
 * Buys knives in the headless shop and checks that coins, bought flag, save, sound and pictures
 * agree afterwards. Every test starts from a chosen balance; most then view an entry by a tap and
 * press Unlock, or call the entry directly. The results are read from the store, the trace and the
 * widgets. Entry numbers follow shop::kKnives: 0 is free, 1 costs 50, 2 costs 80 and 3 costs 150.
 * A knife has to be viewed before Unlock is pressed, as the button acts on the viewed one.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/PreferenceStore.h"

#include "game/screens/ShopFixture.h"

using VarnelGames::CharacterInfo;
using VarnelGames::CharacterManager;
using VarnelGames::CoinManager;

namespace {

int Coins() { return CoinManager::Instance()->Coins(); }

// Finds the first live object of the active scene that has a particle system, or null. It goes by
// being alive and not by being shown, since the burst is looked up while it is still hidden.
engine::ParticleSystem* Burst() {
    for (const auto& o : engine::Engine::Current().ActiveScene().Objects()) {
        if (auto* p = o->IsAlive() ? o->GetComponent<engine::ParticleSystem>() : nullptr) return p;
    }
    return nullptr;
}

}  // namespace

TEST(ShopBuying, AKnifeThatCostsTheWholeBalanceIsBoughtAndCanThenBeSelected) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
    // The balance equals the price, the smallest one that buys: 50 - 50 leaves 0.
    shop::StartAndOpen(h, 50);
    shop::TapEntry(h, 1);
    EXPECT_EQ(shop::Label("characterPriceTxt"), "50");
    EXPECT_EQ(shop::LargeKnife().color, engine::Color::Black());
    EXPECT_FALSE(shop::Showing("SelectBtn"));
    // Opening the shop leaves trace lines of its own, so the trace is emptied to make the exact
    // counts below speak of the purchase alone.
    h.ClearTrace();
    shop::TapButton(h, "UnlockBtn");

    EXPECT_EQ(Coins(), 0);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(h.Prefs().GetInt(CoinManager::PPK_COINS, -1), 0);
    EXPECT_EQ(h.Prefs().GetInt("RED FANG", 0), 1) << "the bought flag, under the name in capitals";
    EXPECT_EQ(h.Field("coins", "delta"), (std::vector<std::string>{"-50"}));
    EXPECT_EQ(h.Lines("save").size(), 1u) << "saved at once";
    // A kill after that one save must not leave the knife owned and its price unspent.
    engine::PreferenceStore disk(h.Prefs().File());
    // A second store loaded from the same file sees what was written to disk, not the values the
    // running game holds in memory.
    disk.Load();
    EXPECT_EQ(disk.GetInt("RED FANG", 0), 1);
    EXPECT_EQ(disk.GetInt(CoinManager::PPK_COINS, -1), 0) << "the price is spent in the save of the flag";
    EXPECT_EQ(h.Field("sound", "name"), (std::vector<std::string>{"\"unlock\""}));
    h.Frames(1);
    EXPECT_FALSE(shop::Showing("UnlockBtn"));
    EXPECT_TRUE(shop::Showing("SelectBtn"));
    EXPECT_EQ(shop::Label("characterPriceTxt"), "50") << "an owned knife still shows its price";
    EXPECT_EQ(shop::Label("totalCoinTxt"), "0");
    EXPECT_EQ(shop::LargeKnife().color, engine::Color::White());
    EXPECT_EQ(shop::Picture(*shop::Entries()[1]).color, engine::Color::White()) << "its picture in the grid";
    EXPECT_EQ(shop::Picture(*shop::Entries()[3]).color, engine::Color::Black());
}

TEST(ShopBuying, ThePurchaseBurstShowsOverTheKnifeForItsLifetimeThenHides) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
    shop::StartAndOpen(h, 100);
    engine::ParticleSystem* burst = Burst();
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(burst->Owner().ActiveSelf()) << "hidden until a purchase";
    shop::TapEntry(h, 1);
    shop::TapButton(h, "UnlockBtn");
    EXPECT_TRUE(burst->Owner().ActiveSelf());
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_EQ(h.Lines("particle").size(), 0u) << "the shop's burst is none of the run's effects";
    // It stands where the large knife is on the screen: 2.25 units above the middle of the view.
    EXPECT_NEAR(burst->GetTransform().Position().x, 0.0f, 0.01f);
    EXPECT_NEAR(burst->GetTransform().Position().y, 2.25f, 0.01f);
    // Seconds become frames at 60 a second, and the 0.5 rounds to the nearest whole one: a
    // lifetime of 0.5 s gives 30.5, cut to 30.
    const int lifetime = static_cast<int>(burst->startLifetimeMultiplier * 60.0f + 0.5f);
    // TapButton has already run the frame that started the burst, so the count begins after it.
    // With 30 frames the burst still shows after 29 more and is gone after the 30th.
    h.Frames(lifetime - 1);
    EXPECT_TRUE(burst->Owner().ActiveSelf());
    h.Frames(1);
    EXPECT_FALSE(burst->Owner().ActiveSelf());
}

TEST(ShopBuying, AKnifeDearerThanTheBalanceShowsItsPriceBlackAndNeitherButton) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
    shop::StartAndOpen(h, 49);
    shop::TapEntry(h, 1);
    EXPECT_EQ(shop::Label("characterPriceTxt"), "50");
    EXPECT_EQ(shop::LargeKnife().sprite.Name(), "knife_2");
    EXPECT_EQ(shop::LargeKnife().color, engine::Color::Black());
    EXPECT_FALSE(shop::Showing("UnlockBtn"));
    EXPECT_FALSE(shop::Showing("SelectBtn"));
    // Asked all the same, it buys nothing and takes nothing.
    h.ClearTrace();
    // Both ways past the hidden button are tried, the entry's own Unlock and the handler's button
    // method. The price check has to sit behind them, as hiding the button stops neither.
    EXPECT_FALSE(shop::Entries()[1]->Unlock());
    shop::Handler().UnlockBtn();
    EXPECT_EQ(Coins(), 49);
    // Not even a 0 may be written under the name.
    EXPECT_FALSE(h.Prefs().HasKey("RED FANG"));
    EXPECT_TRUE(h.Lines("coins").empty());
    EXPECT_TRUE(h.Lines("sound").empty()) << "a refused purchase is silent";
}

TEST(ShopBuying, AFreeKnifeShowsSelectAndItsPriceAndUnlocksWithoutStoringOrCharging) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
    shop::StartAndOpen(h, 30);
    // With no stored choice the shop opens on entry 0, so another knife is viewed first and the
    // tap on 0 has a change to make.
    shop::TapEntry(h, 3);
    shop::TapEntry(h, 0);
    EXPECT_TRUE(shop::Showing("SelectBtn"));
    EXPECT_FALSE(shop::Showing("UnlockBtn"));
    EXPECT_EQ(shop::Label("characterPriceTxt"), "0");
    h.ClearTrace();
    // Unlock reports success for a free knife although nothing is bought.
    EXPECT_TRUE(shop::Entries()[0]->Unlock());
    EXPECT_FALSE(h.Prefs().HasKey("PLAIN"));
    EXPECT_EQ(Coins(), 30);
    EXPECT_TRUE(h.Lines("coins").empty());
    EXPECT_TRUE(h.Lines("save").empty());
}

TEST(ShopBuying, NamesAreStoredInCapitalsAndTwoThatDifferOnlyInCaseShareOneFlag) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
    shop::StartAndOpen(h, 200);
    // The pointers are kept across the taps and the purchase below, so the grid must keep its
    // entries and refresh them in place.
    auto entries = shop::Entries();
    EXPECT_EQ(entries[1]->characterName, "RED FANG");
    EXPECT_EQ(entries[2]->characterName, "RED FANG");
    EXPECT_EQ(entries[3]->characterName, "SHADOW");
    // The templates keep the names as written.
    EXPECT_EQ(CharacterManager::Instance()->characters[2]->GetComponent<CharacterInfo>()->characterName,
              "red FANG");

    shop::TapEntry(h, 2);
    shop::TapButton(h, "UnlockBtn");
    // Entry 2 was paid for at its own price, 200 - 80 = 120, though the flag it sets is the one
    // entry 1 reads.
    EXPECT_EQ(Coins(), 120);
    EXPECT_EQ(h.Prefs().GetInt("RED FANG", 0), 1);
    EXPECT_FALSE(h.Prefs().HasKey("red FANG"));
    EXPECT_FALSE(h.Prefs().HasKey("Red Fang"));
    EXPECT_TRUE(entries[1]->IsUnlocked()) << "bought with its namesake";
    EXPECT_EQ(shop::Picture(*entries[1]).color, engine::Color::White());
    shop::TapEntry(h, 1);
    EXPECT_TRUE(shop::Showing("SelectBtn"));
    EXPECT_FALSE(shop::Showing("UnlockBtn"));
    EXPECT_EQ(Coins(), 120) << "and never paid for twice";
}

TEST(ShopBuying, OnlyAStoredOneCountsAsBought) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
    // The 2 is stored before the shop opens, so the grid's first colouring has to apply the same
    // rule as IsUnlocked.
    h.Prefs().SetInt("SHADOW", 2);
    shop::StartAndOpen(h, 0);
    EXPECT_EQ(shop::Picture(*shop::Entries()[3]).color, engine::Color::Black());
    CharacterInfo& entry = *shop::Entries()[1];
    // The store changes under one living entry, so IsUnlocked must read it at each call. The 1
    // comes last, which leaves an accepted flag for the text below to replace.
    for (int stored : {0, 2, -1, 1}) {
        h.Prefs().SetInt("RED FANG", stored);
        EXPECT_EQ(entry.IsUnlocked(), stored == 1) << stored;
    }
    h.Prefs().SetString("RED FANG", "1");
    EXPECT_FALSE(entry.IsUnlocked()) << "text is no flag";
}
