#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UIEventSystem.h"

#include "game/mobile/DesktopAdverts.h"
#include "game/mobile/DesktopGameServices.h"
#include "game/mobile/MobileServices.h"
#include "game/run/GameManager.h"

#include "tests/game/screens/ScreenFixture.h"

using VarnelGames::DesktopAdverts;
using VarnelGames::DesktopGameServices;
using VarnelGames::GameState;
using VarnelGames::MobileServices;

namespace {

DesktopAdverts& Ads() { return dynamic_cast<DesktopAdverts&>(MobileServices::Ads()); }
DesktopGameServices& Games() { return dynamic_cast<DesktopGameServices&>(MobileServices::Games()); }

void Key(GameHarness& h, const char* name) {
    h.Engine().GetInput().Queue({engine::InputEvent::Kind::Key, {0.5f, 0.5f}, name});
}

// The traced name of what Enter or a pad's A would press now; empty when nothing.
std::string DefaultNow(GameHarness& h) {
    engine::UIButton* b = engine::UIEventSystem::Of(h.Engine()).DefaultButton();
    return b ? b->traceName : "";
}

}  // namespace

// Every panel offers one button to the keys: the one a player most often wants, and the one
// that costs nothing.
TEST(DefaultButtons, EachPanelOffersItsDefaultToTheConfirmKeys) {
    struct Case {
        const char* screen;
        std::function<void(GameHarness&)> reach;
        const char* pressed;
    };
    const std::vector<Case> cases = {
        {"home", [](GameHarness& h) { h.Frames(1); }, "PlayBtn"},
        {"leaderboard",
         [](GameHarness& h) {
             Games().Initialise();
             Games().ShowLeaderboard();
             h.Frames(1);
         },
         "CloseLeaderboardBtn"},
        {"play",
         [](GameHarness& h) {
             h.Frames(1);
             h.PressPlay();
             h.Frames(1);
             ASSERT_TRUE(h.WaitUntilThrowable());
         },
         ""},
        {"revive",
         [](GameHarness& h) {
             h.Frames(1);
             h.PressPlay();
             h.Frames(1);
             RunCtl().ReviveOrGameOver();
             ASSERT_TRUE(RunUntil(h, [] { return Shown(Screen().reviveUI); }));
             h.Frames(1);
         },
         "SkipBtn"},
        {"game over",
         [](GameHarness& h) {
             h.Frames(1);
             h.PressPlay();
             h.Frames(1);
             LoseAndShowGameOver(h);
             h.Frames(1);
         },
         "RestartBtn"},
        {"interstitial over the game-over panel",
         [](GameHarness& h) {
             h.Frames(1);
             h.PressPlay();
             h.Frames(1);
             LoseAndShowGameOver(h);
             Ads().ShowInterstitial();
             h.Frames(1);
         },
         "CloseAdvertBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        GameHarness h(ThreeKnifeStages());
        h.Start();
        c.reach(h);
        EXPECT_EQ(DefaultNow(h), c.pressed);
    }
}

// The pad's A on the home screen plays, and the same press throws no knife: the key went to
// the button. Once the knife is ready, A throws it.
TEST(DefaultButtons, APadsAPlaysFromTheHomeScreenThenThrows) {
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    Key(h, "pad_a");
    h.Frames(1);
    EXPECT_EQ(h.Field("state", "state").back(), "\"Playing\"");
    EXPECT_TRUE(h.Lines("throw").empty());
    ASSERT_TRUE(h.WaitUntilThrowable());
    EXPECT_TRUE(h.Lines("throw").empty());
    Key(h, "pad_a");
    h.Frames(1);
    EXPECT_EQ(h.Field("throw", "knivesLeft"), (std::vector<std::string>{"2"}));
}

// Enter on the game-over panel restarts, as the Restart button does.
TEST(DefaultButtons, EnterOnTheGameOverPanelPlaysAgain) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    LoseAndShowGameOver(h);
    h.ClearTrace();
    Key(h, "return");
    h.Frames(1);
    EXPECT_EQ(h.Field("sound", "name"), (std::vector<std::string>{"\"button\""}));
    ASSERT_TRUE(RunUntil(
        h, [&h] { return !h.Lines("scene").empty(); }, 60));
    EXPECT_EQ(h.Field("scene", "name"), (std::vector<std::string>{"\"Gameplay\""}));
}

// B is Escape: it closes the leaderboard, and on the home screen it quits.
TEST(DefaultButtons, APadsBGoesBackAsEscapeDoes) {
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    Games().Initialise();
    Games().ShowLeaderboard();
    h.Frames(1);
    Key(h, "pad_b");
    h.Frames(1);
    EXPECT_FALSE(Games().LeaderboardOpen());
    EXPECT_FALSE(h.Engine().QuitRequested());
    Key(h, "pad_b");
    h.Frames(1);
    EXPECT_TRUE(h.Engine().QuitRequested());
}
