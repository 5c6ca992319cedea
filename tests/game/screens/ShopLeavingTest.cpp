/*
 * Leaves the shop by its buttons and by keys and follows what the game does next: which choice is
 * stored, which scene loads, which knife the stage throws and which stage it is. A press takes
 * effect in one frame, at whose end the game scene replaces the shop; the stage is built in the
 * following frame. Store, sounds and scene are therefore checked after the first frame, knives and
 * stage number after the second. The last test leaves the buttons aside and looks at the
 * CharacterManager that outlives these scene loads.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include "game/run/GameManager.h"
#include "game/screens/ShopFixture.h"
#include "game/services/StateManager.h"

using VarnelGames::CharacterManager;

namespace {

// Counts exact matches. Text fields of the trace keep their quotation marks, so the value is
// passed with them.
int Count(const std::vector<std::string>& values, const std::string& value) {
    return static_cast<int>(std::count(values.begin(), values.end(), value));
}

}  // namespace

TEST(ShopLeaving, SelectChoosesTheKnifeSoundsTheButtonTwiceAndTheNextStageThrowsIt) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
    shop::StartAndOpen(h, 60);
    EXPECT_EQ(shop::StageKnifePicture(), "");  // no knives in the shop
    shop::TapEntry(h, 1);
    shop::TapButton(h, "UnlockBtn");
    h.ClearTrace();
    // The tap is aimed at where the button lies now and waits in the queue; the single frame below
    // handles it, so the checks after it see the state at that frame's end.
    h.Engine().GetInput().Queue({engine::InputEvent::Kind::Tap, shop::Button("SelectBtn")->ViewCentre(), ""});
    h.Frames(1);

    // In the frame of the press: the choice is stored and saved, the button sounds once for
    // Select and once for Back, and the load waits for the frame's end.
    EXPECT_EQ(h.Prefs().GetInt(CharacterManager::Selected_Character_Key, -1), 1);
    // Buying saved as well, but that line went with ClearTrace; this one belongs to the choice.
    EXPECT_EQ(h.Lines("save").size(), 1u);
    EXPECT_EQ(Count(h.Field("sound", "name"), "\"button\""), 2);
    EXPECT_EQ(h.Field("sound", "name").size(), 2u);
    EXPECT_EQ(h.Field("scene", "name"), (std::vector<std::string>{"\"Gameplay\""}));
    // The first panel line has to be the shop's own hiding, ahead of any panel the game scene
    // reports.
    EXPECT_NE(h.Lines("panel").front().find("\"name\":\"shop\",\"visible\":false"), std::string::npos);
    ASSERT_NE(VarnelGames::GameManager::Instance(), nullptr);
    EXPECT_EQ(engine::Engine::Current().FindFirst<VarnelGames::CharacterHandler>(), nullptr);
    h.Frames(1);  // the stage is built before its first frame
    EXPECT_EQ(shop::StageKnifePicture(), "knife_2");
    EXPECT_EQ(CharacterManager::Instance()->SelectedIndex(), 1);

    // The run keeps it: the stage after this one throws it too.
    h.FinishAndReload();
    EXPECT_EQ(shop::StageKnifePicture(), "knife_2");
}

// Back by the mouse, by Escape or a pad's B, and by Enter or a pad's A (Back is the shop's
// default button).
TEST(ShopLeaving, BackAndEscapeGoBackToTheGameWithoutChoosing) {
    // A new harness for each way out keeps the store and trace of one round from reaching the
    // next.
    for (const char* how : {"BackBtn", "escape", "pad_b", "return", "pad_a"}) {
        SCOPED_TRACE(how);
        GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
        h.Prefs().SetInt("RED FANG", 1);
        shop::StartAndOpen(h, 0);
        shop::TapEntry(h, 1);  // viewed, owned, not chosen
        h.ClearTrace();
        // A std::string compares the characters; two const char* would compare addresses.
        if (std::string(how) != "BackBtn") {
            h.Engine().GetInput().Queue({engine::InputEvent::Kind::Key, {}, how});
        } else {
            h.Engine().GetInput().Queue(
                {engine::InputEvent::Kind::Tap, shop::Button("BackBtn")->ViewCentre(), ""});
        }
        h.Frames(1);
        EXPECT_EQ(h.Field("sound", "name"), (std::vector<std::string>{"\"button\""}));
        EXPECT_EQ(h.Field("scene", "name"), (std::vector<std::string>{"\"Gameplay\""}));
        EXPECT_TRUE(h.Lines("save").empty());
        // The key must be missing, not 0: a stored 0 would play knife_5 as well, so the picture
        // below could not tell the two apart.
        EXPECT_FALSE(h.Prefs().HasKey(CharacterManager::Selected_Character_Key));
        h.Frames(1);
        EXPECT_EQ(shop::StageKnifePicture(), "knife_5");
    }
}

TEST(ShopLeaving, AVisitToTheShopSkipsNoStage) {
    GameHarness h;  // save points 2 and 5
    h.Prefs().SetInt(VarnelGames::GameManager::StateSavedPoint_PPK, 5);
    h.Start();
    h.Frames(1);
    // Three visits in a row let a step made by a scene load show: one extra stage would turn the 5
    // into a 6.
    for (const char* leave : {"BackBtn", "SelectBtn", "BackBtn"}) {
        SCOPED_TRACE(leave);
        shop::Open(h);
        // Emptied once the shop is open, so the one stage line expected below is that of the stage
        // started by leaving.
        h.ClearTrace();
        shop::TapButton(h, leave);
        h.Frames(1);
        EXPECT_EQ(h.Field("stage", "number"), (std::vector<std::string>{"5"}))
            << "the stage the menu offered";
    }
    EXPECT_EQ(VarnelGames::StateManager::Instance()->HighestState(), 5);
    // After a lost run, too.
    h.LoseAndReload();
    shop::Open(h);
    h.ClearTrace();
    shop::TapButton(h, "BackBtn");
    h.Frames(1);
    EXPECT_EQ(h.Field("stage", "number"), (std::vector<std::string>{"5"}));
}

TEST(ShopLeaving, TheChoiceServiceIsTheFirstOneAndReadsTheStoreEveryTime) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, {}, shop::kKnives);
    h.Start();
    h.Frames(1);
    CharacterManager* first = CharacterManager::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->characters.size(), 4u);
    shop::Open(h);
    // The game scene is built a second time and brings a second manager while the first is still
    // alive.
    h.Engine().LoadScene(VarnelGames::kGameplayScene);
    h.Frames(2);
    EXPECT_EQ(CharacterManager::Instance(), first) << "a reloaded game scene's own one removes itself";
    int managers = 0;
    // Both scenes are searched, so the count does not depend on which of them holds the survivor.
    for (const auto* scene : {&h.Engine().ActiveScene(), &h.Engine().PersistentScene()}) {
        for (const auto& o : scene->Objects())
            managers += o->IsAlive() && o->GetComponent<CharacterManager>();
    }
    EXPECT_EQ(managers, 1);
    // The index goes straight into the store, past the manager; a copy cached there would give the
    // old value here.
    h.Prefs().SetInt(CharacterManager::Selected_Character_Key, 3);
    EXPECT_EQ(first->SelectedIndex(), 3);
    EXPECT_EQ(first->SelectedCharacter(), first->characters[3].Get());
    first->SetSelectedIndex(2);
    EXPECT_EQ(h.Prefs().GetInt(CharacterManager::Selected_Character_Key, -1), 2);
    EXPECT_FALSE(h.Prefs().HasUnsavedChanges()) << "saved at once";
}
