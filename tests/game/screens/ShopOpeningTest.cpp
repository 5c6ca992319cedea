/*
 * Opens the shop from different stored states and checks which knife it shows, how the grid is
 * coloured and which button and labels fit. The choice and the balance are put into the store
 * before the game starts, since stage and shop take them from there. After opening, the grid's
 * entries, the handler's viewed entry and the large picture must agree on one knife. Viewing and
 * choosing are kept apart: a tap on an entry moves the first and leaves the stored index as it
 * was.
 */
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"

#include "game/screens/ShopFixture.h"

using VarnelGames::CharacterInfo;
using VarnelGames::CharacterManager;

namespace {

// Checks both directions for each entry: the viewed one has the highlight and the rest do not.
// With four entries and viewed = 1, entry 1 must match the colour and 0, 2 and 3 must differ. The
// colour is read from the handler, so a new highlight colour needs no change here.
void ExpectHighlightedOnly(size_t viewed) {
    auto entries = shop::Entries();
    const engine::Color highlight = shop::Handler().selectedKnifeColor;
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool lit = shop::Background(*entries[i]).color == highlight;
        EXPECT_EQ(lit, i == viewed) << "entry " << i;
    }
}

}  // namespace

TEST(ShopOpening, AFreshInstallShowsTheFirstKnifeLargeAndHighlightedWithSelectAndItsPrice) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
    shop::StartAndOpen(h, 500);
    // Shows that the 0 below is the fallback for a missing key and not a stored choice.
    ASSERT_FALSE(h.Prefs().HasKey(CharacterManager::Selected_Character_Key));
    EXPECT_EQ(CharacterManager::Instance()->SelectedIndex(), 0);

    auto entries = shop::Entries();
    ASSERT_EQ(entries.size(), 4u);
    // The number is the entry's position in the grid, which is also the index the store keeps for
    // a choice.
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]->characterSequenceNumber, int(i));
    ExpectHighlightedOnly(0);
    EXPECT_NE(shop::Background(*entries[1]).color, shop::Handler().selectedKnifeColor)
        << "the other entries keep the tile's own colour";

    CharacterInfo* viewed = shop::Handler().SelectedCharInfo();
    ASSERT_NE(viewed, nullptr);
    // Compared by address, as a template with the same picture and price could pass a comparison
    // of values.
    EXPECT_EQ(viewed, entries[0]) << "the grid's own entry, not its template";
    EXPECT_EQ(shop::LargeKnife().sprite.Name(), "knife_5");
    EXPECT_EQ(shop::LargeKnife().color, engine::Color::White());
    EXPECT_EQ(shop::Label("characterPriceTxt"), "0");
    EXPECT_EQ(shop::Label("totalCoinTxt"), "500");
    EXPECT_TRUE(shop::Showing("SelectBtn"));
    EXPECT_FALSE(shop::Showing("UnlockBtn"));
    EXPECT_TRUE(shop::Showing("BackBtn"));
    // The free knife's picture in the grid is in its own colours; the others are black.
    EXPECT_EQ(shop::Picture(*entries[0]).color, engine::Color::White());
    EXPECT_EQ(shop::Picture(*entries[1]).color, engine::Color::Black());

    // The trace tells the shop is there, where its buttons are and what its labels say.
    EXPECT_EQ(h.Field("scene", "name").back(), "\"Character\"");
    // back() on an empty vector is undefined, so the list is checked before its last line is read.
    ASSERT_FALSE(h.Lines("panel").empty());
    EXPECT_NE(h.Lines("panel").back().find("\"name\":\"shop\",\"visible\":true"), std::string::npos);
    // The trace is not cleared in this test, so the loop sees the button lines since the start.
    // One line with Select visible is enough, but not a single one may show Unlock.
    bool selectSaid = false;
    for (const auto& line : h.Lines("button")) {
        selectSaid |= line.find("\"name\":\"SelectBtn\",\"visible\":true") != std::string::npos;
        EXPECT_EQ(line.find("\"name\":\"UnlockBtn\",\"visible\":true"), std::string::npos) << line;
    }
    EXPECT_TRUE(selectSaid);
    // One label line with the balance is enough; the others may belong to different labels.
    bool balanceSaid = false;
    for (const auto& line : h.Lines("label")) {
        balanceSaid |= line.find("\"name\":\"totalCoinTxt\",\"text\":\"500\"") != std::string::npos;
    }
    EXPECT_TRUE(balanceSaid);
}

TEST(ShopOpening, AFreshInstallPlaysTheFirstKnifeWhetherItIsOwnedOrNot) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
    h.Start();
    h.Frames(1);
    EXPECT_EQ(shop::StageKnifePicture(), "knife_5") << "the first knife's picture, not the template's own";
    // The same first knife, not owned: a store or a scene where it is not free still plays it.
    CharacterManager::Instance()->characters[0]->GetComponent<CharacterInfo>()->isFree = false;
    // The manager lives on through the reload and keeps the changed flag, so the next stage meets
    // a first knife that is neither free nor bought.
    h.FinishAndReload();
    EXPECT_EQ(shop::StageKnifePicture(), "knife_5");
}

TEST(ShopOpening, AStoredChoiceOutsideTheKnivesPlaysTheFirstKnifeAndOpensTheShopOnIt) {
    // One below the range, the first index past it, and the largest int, where index + 1 would
    // overflow. All three must fall back to index 0.
    for (int stored : {-1, 10, INT_MAX}) {
        SCOPED_TRACE(stored);
        GameHarness h;  // the shipped ten knives: 0 to 9
        h.Prefs().SetInt(CharacterManager::Selected_Character_Key, stored);
        h.Start();
        h.Frames(1);
        EXPECT_EQ(shop::StageKnifePicture(), "knife");
        shop::Open(h);
        EXPECT_EQ(shop::LargeKnife().sprite.Name(), "knife");
        // The manager answers 0 while the store still holds the other value, so the fallback is
        // made on reading.
        EXPECT_EQ(CharacterManager::Instance()->SelectedIndex(), 0);
        ExpectHighlightedOnly(0);
        ASSERT_NE(shop::Handler().SelectedCharInfo(), nullptr);
        EXPECT_EQ(shop::Handler().SelectedCharInfo()->characterSequenceNumber, 0);
        EXPECT_TRUE(shop::Showing("SelectBtn"));
        EXPECT_FALSE(shop::Showing("UnlockBtn"));
        EXPECT_EQ(shop::Label("characterPriceTxt"), "0");
        // Left as it is until the player chooses a knife.
        EXPECT_EQ(h.Prefs().GetInt(CharacterManager::Selected_Character_Key, 0), stored);
    }
}

// The traced label `name` as the player sees it: its text, or "" when it is not shown.
std::string ShownLabel(const std::string& name) {
    for (const auto& o : engine::Engine::Current().ActiveScene().Objects()) {
        if (!o->IsAlive()) continue;
        auto* t = o->GetComponent<engine::UIText>();
        // The first live label of that name decides. Unlike shop::Label, which returns the text of
        // a hidden label too, this gives "" for it. A label that does not exist gives the marker
        // below, so absence cannot pass for being hidden.
        if (t && t->traceName == name) return o->ActiveInHierarchy() ? t->text : "";
    }
    return "<no label " + name + ">";
}

// With its name above it, and, where neither button fits, what the balance lacks.
TEST(ShopOpening, TheShopOpensOnTheChosenKnifeWithTheButtonThatFitsIt) {
    // One state of wallet and bought flag, with what the shop must show for it. An empty `missing`
    // stands for a label that is hidden or blank.
    struct Case {
        const char* name;
        int coins;
        bool bought;
        bool select;
        bool unlock;
        const char* missing;
    };
    // Every case opens on entry 1, priced 50. The missing sum is price minus balance: 50 - 49 = 1,
    // in the singular, 50 - 0 = 50, and 50 - (-7) = 57, so a debt adds to the price. An owned
    // knife can be selected with an empty wallet.
    for (const Case& c :
         {Case{"owned", 0, true, true, false, ""}, Case{"affordable", 50, false, false, true, ""},
          Case{"one short", 49, false, false, false, "1 more coin to unlock"},
          Case{"none", 0, false, false, false, "50 more coins to unlock"},
          Case{"in debt", -7, false, false, false, "57 more coins to unlock"}}) {
        SCOPED_TRACE(c.name);
        GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
        h.Prefs().SetInt(CharacterManager::Selected_Character_Key, 1);
        // The flag is written for the owned case alone; the others leave the key out of the store.
        if (c.bought) h.Prefs().SetInt("RED FANG", 1);
        shop::StartAndOpen(h, c.coins);
        ExpectHighlightedOnly(1);
        EXPECT_EQ(shop::Handler().SelectedCharInfo(), shop::Entries()[1]);
        EXPECT_EQ(shop::LargeKnife().sprite.Name(), "knife_2");
        EXPECT_EQ(shop::LargeKnife().color, c.bought ? engine::Color::White() : engine::Color::Black());
        EXPECT_EQ(shop::Label("characterPriceTxt"), "50");
        EXPECT_EQ(shop::Showing("SelectBtn"), c.select);
        EXPECT_EQ(shop::Showing("UnlockBtn"), c.unlock);
        EXPECT_EQ(ShownLabel("knifeNameTxt"), "RED FANG");
        EXPECT_EQ(ShownLabel("missingCoinsTxt"), c.missing);
    }
}

TEST(ShopOpening, ClickingASecondEntryTakesTheHighlightFromEveryOtherIncludingTheChosenOne) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
    h.Prefs().SetInt(CharacterManager::Selected_Character_Key, 0);
    shop::StartAndOpen(h, 0);
    // The shop opens on entry 0, so entry 3 still has the plain tile colour; it is read before a
    // tap can change it.
    const engine::Color tile = shop::Background(*shop::Entries()[3]).color;
    // The highlight goes from 0 to 2 to 3, so each tap has to clear the one before it.
    shop::TapEntry(h, 2);
    ExpectHighlightedOnly(2);
    shop::TapEntry(h, 3);
    ExpectHighlightedOnly(3);
    // Equality with the tile's colour asks more than the lack of a highlight: the entry must get
    // its first colour back.
    EXPECT_EQ(shop::Background(*shop::Entries()[0]).color, tile) << "the chosen knife's entry too";
    EXPECT_EQ(shop::Handler().SelectedCharInfo(), shop::Entries()[3]);
    EXPECT_EQ(CharacterManager::Instance()->SelectedIndex(), 0) << "viewing is not choosing";
}
