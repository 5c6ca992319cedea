#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UIText.h"

#include "game/mobile/DesktopGameServices.h"
#include "game/mobile/DesktopUrlOpener.h"
#include "game/mobile/MobileServices.h"
#include "game/run/GameManager.h"
#include "game/services/ShareManager.h"

#include "tests/game/screens/ScreenFixture.h"

using VarnelGames::DesktopGameServices;
using VarnelGames::GameState;
using VarnelGames::MobileServices;

namespace {

DesktopGameServices& Games() { return dynamic_cast<DesktopGameServices&>(MobileServices::Games()); }

// The texts of the live notices named `name`, in the order of their lines; one string a notice.
std::vector<std::string> Notices(GameHarness& h, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& o : h.Engine().ActiveScene().Objects()) {
        if (!o->IsAlive() || o->Name() != name) continue;
        std::string text;
        for (auto* line : o->GetComponentsInChildren<engine::UIText>()) text += line->text + "|";
        found.push_back(text);
    }
    return found;
}

// What the open board says, shown lines only.
std::string BoardText(GameHarness& h) {
    std::string text;
    for (const auto& o : h.Engine().ActiveScene().Objects()) {
        if (!o->IsAlive() || o->Name() != "LeaderboardUI") continue;
        for (auto* line : o->GetComponentsInChildren<engine::UIText>()) text += line->text + "|";
    }
    return text;
}

}  // namespace

TEST(ScreenButtons, TheLeaderboardButtonSignsInFirstAndOpensTheBoardOnceSignedIn) {
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    ASSERT_FALSE(Games().IsInitialised());
    ASSERT_TRUE(h.Press("SHowLeaderBoardBtn"));
    h.Frames(2);
    EXPECT_TRUE(Games().IsInitialised());
    EXPECT_FALSE(Games().LeaderboardOpen());
    EXPECT_TRUE(h.Lines("panel").size() == 1u);  // the home screen only
    // The press that only signed in says so.
    EXPECT_EQ(Notices(h, DesktopGameServices::kSignInNotice),
              (std::vector<std::string>{"Signed in|Press again for the leaderboard|"}));
    ASSERT_TRUE(h.Press("SHowLeaderBoardBtn"));
    h.Frames(1);
    EXPECT_TRUE(Games().LeaderboardOpen());
    // Its work done, the notice goes, not to lie over the board; signed in already, the player
    // gets no second one.
    Games().Initialise();
    h.Frames(1);
    EXPECT_TRUE(Notices(h, DesktopGameServices::kSignInNotice).empty());
    EXPECT_EQ(PanelFrames(h, "leaderboard", true).size(), 1u);
    // Nothing under the board can be pressed; its close button closes it.
    EXPECT_FALSE(h.Press("PlayBtn"));
    ASSERT_TRUE(h.Press("CloseLeaderboardBtn"));
    h.Frames(1);
    EXPECT_FALSE(Games().LeaderboardOpen());
    EXPECT_EQ(PanelFrames(h, "leaderboard", false).size(), 1u);
    EXPECT_TRUE(h.Press("PlayBtn"));
}

// The board shows the best score kept here; an empty one says when a record comes.
TEST(ScreenButtons, TheLeaderboardPanelShowsTheBestScoreKeptHere) {
    struct Case {
        std::vector<int64_t> reported;
        const char* traced;
        const char* shown;
    };
    const Case cases[] = {
        {{}, "\"No score yet\"", "LEADERBOARD|No score yet|Your record shows here|after your next game|"},
        {{12}, "\"BEST STATE: 12\"", "LEADERBOARD|BEST STATE: 12|"},
        {{12, 30, 7}, "\"BEST STATE: 30\"", "LEADERBOARD|BEST STATE: 30|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.traced);
        GameHarness h(ThreeKnifeStages());
        h.Start();
        h.Frames(1);
        Games().Initialise();
        for (int64_t score : c.reported) Games().ReportScore("leaderboard_score", score);
        Games().ShowLeaderboard();
        h.Frames(1);
        EXPECT_EQ(h.Field("label", "text").back(), c.traced);
        EXPECT_EQ(BoardText(h), c.shown);
    }
}

TEST(ScreenButtons, TheShopButtonLoadsTheShopHalfASecondAfterThePress) {
    GameHarness h(ThreeKnifeStages());
    // The shop scene's own builder is not the business of this test: any scene of that name.
    h.Engine().RegisterScene("Character", [](engine::Engine& e) { e.CreateObject("Shop"); });
    h.Start();
    h.Frames(1);
    const int pressed = static_cast<int>(h.Engine().FrameCount());
    ASSERT_TRUE(h.Press("CharacterBtn"));
    ASSERT_TRUE(RunUntil(
        h, [&h] { return h.Lines("scene").size() == 2u; }, 60));
    EXPECT_EQ(h.Field("scene", "name").back(), "\"Character\"");
    // 30 frames after the press the load is made at that frame's end.
    EXPECT_EQ(FrameOf(h.Lines("scene").back()) - pressed, 31);
}

TEST(ScreenButtons, RateOpensTheStorePageAndShareOpensTheShareSheet) {
    GameHarness h(ThreeKnifeStages(), {}, 1, HarnessScreen{90, 160});  // a screen to share
    StartPlaying(h);
    LoseAndShowGameOver(h);
    ASSERT_TRUE(h.Press("NativeShareBtn"));
    h.Frames(1);
    EXPECT_EQ(h.Lines("share").size(), 1u);
    ASSERT_TRUE(h.Press("SettingBtn"));
    h.Frames(20);
    ASSERT_TRUE(h.Press("RateAppBtn"));
    h.Frames(1);
    auto& opener = dynamic_cast<VarnelGames::DesktopUrlOpener&>(MobileServices::Urls());
    EXPECT_EQ(opener.LastUrl(), VarnelGames::ShareManager::Instance()->AppUrl());
    EXPECT_FALSE(opener.LastUrl().empty());
    // Headless no browser opens: the press shows the address instead of nothing.
    EXPECT_TRUE(opener.Notice());
}

// On a desktop: Escape closes the panel on top, or quits from the home screen, and nothing
// else; Space and Enter throw as a tap does.
TEST(ScreenKeys, EscapeClosesAPanelOrQuitsFromTheHomeScreenOnly) {
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    auto key = [&h](const char* name) {
        h.Engine().GetInput().Queue({engine::InputEvent::Kind::Key, {0.5f, 0.5f}, name});
        h.Frames(1);
    };
    Games().Initialise();
    Games().ShowLeaderboard();
    h.Frames(1);
    key("escape");
    EXPECT_FALSE(Games().LeaderboardOpen());
    EXPECT_FALSE(h.Engine().QuitRequested());
    h.PressPlay();
    h.Frames(1);
    key("escape");  // in play
    EXPECT_FALSE(h.Engine().QuitRequested());
    EXPECT_EQ(RunCtl().GameState(), GameState::Playing);
    h.LoseAndReload();
    h.Frames(1);
    RunCtl().GameOver();
    h.Frames(40);
    key("escape");  // on the game-over panel
    EXPECT_FALSE(h.Engine().QuitRequested());
}

TEST(ScreenKeys, EscapeOnTheHomeScreenQuits) {
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    h.Engine().GetInput().Queue({engine::InputEvent::Kind::Key, {0.5f, 0.5f}, "escape"});
    h.Frames(1);
    EXPECT_TRUE(h.Engine().QuitRequested());
}

// By the names the window gives them: the keypad's Enter is "keypad_enter", a pad's A "pad_a".
TEST(ScreenKeys, SpaceAndEnterThrowTheReadyKnife) {
    for (const char* name : {"space", "return", "keypad_enter", "pad_a"}) {
        GameHarness h(ThreeKnifeStages());
        StartPlaying(h);
        ASSERT_TRUE(h.WaitUntilThrowable());
        h.Engine().GetInput().Queue({engine::InputEvent::Kind::Key, {0.5f, 0.5f}, name});
        h.Frames(1);
        EXPECT_EQ(h.Field("throw", "knivesLeft"), (std::vector<std::string>{"2"})) << name;
    }
}

TEST(ScreenKeys, OtherKeysThrowNothing) {
    for (const char* name : {"o", "escape", "a"}) {
        GameHarness h(ThreeKnifeStages());
        StartPlaying(h);
        ASSERT_TRUE(h.WaitUntilThrowable());
        h.Engine().GetInput().Queue({engine::InputEvent::Kind::Key, {0.5f, 0.5f}, name});
        h.Frames(1);
        EXPECT_TRUE(h.Lines("throw").empty()) << name;  // the O key ends the run instead
    }
}
