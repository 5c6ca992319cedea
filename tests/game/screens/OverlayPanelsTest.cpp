/*
 * Plays the desktop's advert package against the panel that draws it, in a game run by the
 * harness. A test asks for an advert by a setting, a call on the package or a button, then steps a
 * frame before it looks, so that the panel can catch up. The outcome is read from the widgets, the
 * package's state and the trace lines, and a press or key on the panel ends the package's advert
 * in turn.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UIRect.h"

#include "game/mobile/DesktopAdverts.h"
#include "game/mobile/MobileServices.h"
#include "game/run/GameManager.h"
#include "game/screens/AdvertPanel.h"

#include "tests/game/screens/ScreenFixture.h"

using VarnelGames::AdvertMode;
using VarnelGames::AdvertPanel;
using VarnelGames::DesktopAdverts;
using VarnelGames::GameState;
using VarnelGames::MobileServices;

namespace {

// The cast to a reference throws when another package is installed, so a wrong setup fails at
// once.
DesktopAdverts& Ads() { return dynamic_cast<DesktopAdverts&>(MobileServices::Ads()); }
AdvertPanel& Panel(GameHarness& h) { return *h.Engine().FindFirst<AdvertPanel>(); }

}  // namespace

TEST(AdvertPanel, TheBannerShowsAtTheEdgeItWasAskedFor) {
    struct Row {
        const char* setting;
        float anchorY;
    };
    for (const Row& row :
         {Row{"AdManager.bannerAdPosition=1", 0.0f}, Row{"AdManager.bannerAdPosition=0", 1.0f}}) {
        GameHarness h(ThreeKnifeStages());
        h.Start({row.setting});
        h.Frames(1);
        engine::UIRect& strip = *Panel(h).bannerStrip;
        EXPECT_TRUE(Shown(&strip)) << row.setting;
        EXPECT_EQ(strip.anchorMin.y, row.anchorY) << row.setting;
        // Top row: the strip's upper edge, y + height, must lie above 0.5. Bottom row: its lower
        // edge, y alone, must not.
        EXPECT_EQ(strip.ViewRect().y + (row.anchorY > 0.5f ? strip.ViewRect().height : 0.0f) > 0.5f,
                  row.anchorY > 0.5f)
            << row.setting;
    }
    GameHarness none(ThreeKnifeStages());
    WithoutAdverts();
    none.Start();
    none.Frames(1);
    EXPECT_FALSE(Shown(Panel(none).bannerStrip));
}

TEST(AdvertPanel, AnInterstitialCoversTheScreenUntilItsCloseButtonIsPressed) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    ASSERT_TRUE(h.WaitUntilThrowable());
    // The knife is ready before the advert opens, so its readiness cannot be why the tap below
    // throws nothing.
    Ads().ShowInterstitial();
    h.Frames(1);
    EXPECT_EQ(PanelFrames(h, "advert", true).size(), 1u);
    // A tap on the advert is the advert's: no knife is thrown.
    h.Tap();
    h.Frames(1);
    EXPECT_TRUE(h.Lines("throw").empty());
    ASSERT_TRUE(h.Press("CloseAdvertBtn"));
    h.Frames(1);
    EXPECT_FALSE(Ads().ShowingNow().has_value());
    EXPECT_EQ(PanelFrames(h, "advert", false).size(), 1u);
    EXPECT_EQ(h.Field("advert", "action").back(), "\"close\"");
    ASSERT_TRUE(h.WaitUntilThrowable());
    h.Tap();
    h.Frames(1);
    EXPECT_EQ(h.Lines("throw").size(), 1u);
}

TEST(AdvertPanel, ARewardedAdvertCountsDownToItsRewardAndEscapeClosesItWithoutOne) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    LoseAndShowGameOver(h);
    ASSERT_TRUE(h.Press("FreeCoinsBtn"));
    h.Frames(1);
    auto& panel = Panel(h);
    EXPECT_EQ(panel.advertTitleTxt->text, "REWARDED ADVERT");
    EXPECT_EQ(panel.advertTimeTxt->text, "Reward in 2 s");
    h.Frames(60);
    EXPECT_EQ(panel.advertTimeTxt->text, "Reward in 1 s");
    // About one of the two seconds has run, so this close comes before the reward and no coins may
    // follow.
    h.Engine().GetInput().Queue({engine::InputEvent::Kind::Key, {0.5f, 0.5f}, "escape"});
    h.Frames(2);
    EXPECT_FALSE(Ads().ShowingNow().has_value());
    EXPECT_EQ(h.Field("advert", "action").back(), "\"close\"");
    EXPECT_FALSE(h.Engine().QuitRequested());
    EXPECT_TRUE(h.Lines("coins").empty());
}
