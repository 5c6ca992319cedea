/*
 * Checks when adverts are shown and what a rewarded one pays, by playing the game in a harness
 * with the desktop advert service. The tests lose runs or ask for adverts, advance frames, and
 * then read the trace lines, the wallet and the service's own state. AdvertPacing holds the
 * unstarted harness, so a test can prepare the advert service before Begin starts the game. Timing
 * is counted in frames, 60 to the second.
 */
#include "game/services/AdManager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

#include "game/mobile/DesktopAdverts.h"
#include "game/mobile/MobileServices.h"
#include "game/run/GameManager.h"
#include "game/scenes/GameSetup.h"
#include "game/services/CoinManager.h"

#include "support/GameHarness.h"
#include "support/StageToml.h"

using VarnelGames::AdManager;
using VarnelGames::AdvertKind;
using VarnelGames::AdvertMode;
using VarnelGames::BannerPosition;
using VarnelGames::DesktopAdverts;
using VarnelGames::GameManager;
using VarnelGames::GameState;
using VarnelGames::MobileServices;

namespace {

// The cast to a reference throws std::bad_cast if the game runs with another advert service, so a
// wrong setup stops the test at once.
DesktopAdverts& Ads() { return dynamic_cast<DesktopAdverts&>(MobileServices::Ads()); }

int FrameOf(const std::string& line) { return std::stoi(GameHarness::FieldOf(line, "frame")); }

// The trace's adverts as "kind action".
std::vector<std::string> Adverts(const GameHarness& h) {
    std::vector<std::string> out;
    for (const auto& line : h.Lines("advert")) {
        std::string kind = GameHarness::FieldOf(line, "kind");
        std::string action = GameHarness::FieldOf(line, "action");
        // The trace keeps the quotes round its texts, so the first and last characters are cut
        // off: "banner" with its quotes is 8 long and gives the 6 from index 1.
        out.push_back(kind.substr(1, kind.size() - 2) + " " + action.substr(1, action.size() - 2));
    }
    return out;
}

size_t Interstitials(const GameHarness& h) {
    size_t n = 0;
    for (const auto& a : Adverts(h)) n += a == "interstitial show" ? 1 : 0;
    return n;
}

// Loses a run from play and waits long enough for any interstitial it brings, which the player
// then closes; the next run is started as the Restart button starts it.
void LoseARun(GameHarness& h) {
    // After a scene load the game may need some frames to reach play; the limit of 120 keeps a
    // stuck game from hanging the test. A failed ASSERT here leaves only this helper, not the
    // calling test.
    for (int i = 0; i < 120 && GameManager::Instance()->GameState() != GameState::Playing; ++i) h.Frames(1);
    ASSERT_EQ(GameManager::Instance()->GameState(), GameState::Playing);
    GameManager::Instance()->GameOver();
    // Ten frames more than the default delay of 120, so a due interstitial is on screen before
    // Close is called.
    h.Frames(130);
    Ads().Close();
    GameManager::Instance()->LoadScene(VarnelGames::kGameplayScene, 0.0f);
    h.Frames(2);
}

class AdvertPacing : public ::testing::Test {
protected:
    // Starts the game with the given settings and goes into play. Anything that must hold while
    // the game starts, such as removed adverts, has to be set before this call.
    void Begin(const std::vector<std::string>& overrides = {}) {
        h.Start(overrides);
        h.Frames(1);
        h.PressPlay();
        h.Frames(1);
    }
    // Interstitials shown at each of `runs` lost runs.
    std::vector<size_t> Pace(int runs, int notReadyAt = 0) {
        std::vector<size_t> shown;
        for (int run = 1; run <= runs; ++run) {
            // The trace grows over the whole test, so each run's share is the count after it less
            // the count before.
            size_t before = Interstitials(h);
            // Runs are numbered from 1, so the default of 0 makes none of them unready. The mode
            // goes back to Ready after every run, which limits the shortage to one.
            if (run == notReadyAt) Ads().SetMode(AdvertMode::Never);
            LoseARun(h);
            Ads().SetMode(AdvertMode::Ready);
            shown.push_back(Interstitials(h) - before);
        }
        return shown;
    }

    GameHarness h{UniformStages(3, 90)};
};

}  // namespace

TEST_F(AdvertPacing, EveryThirdLostRunShowsAnInterstitialTwoSecondsLater) {
    Begin();
    EXPECT_EQ(Pace(6), (std::vector<size_t>{0, 0, 1, 0, 0, 1}));
    // From the frame of the loss to the frame of the show: 2 s.
    std::vector<int> lost, shown;
    for (const auto& l : h.Lines("state")) {
        if (GameHarness::FieldOf(l, "state") == "\"GameOver\"") lost.push_back(FrameOf(l));
    }
    for (const auto& l : h.Lines("advert")) {
        if (GameHarness::FieldOf(l, "kind") == "\"interstitial\"" &&
            GameHarness::FieldOf(l, "action") == "\"show\"")
            shown.push_back(FrameOf(l));
    }
    ASSERT_EQ(lost.size(), 6u);
    ASSERT_EQ(shown.size(), 2u);
    // Both lists are in trace order: the first show belongs to the third loss, at index 2, and the
    // second to the sixth, at index 5.
    EXPECT_EQ(shown[0] - lost[2], 120);
    EXPECT_EQ(shown[1] - lost[5], 120);
}

TEST_F(AdvertPacing, WithNoInterstitialReadyTheCountGoesOnToTheFirstRunThatHasOne) {
    Begin();
    // The third run is due but has nothing to show, so the fourth shows it. Counting then starts
    // afresh, and runs 5, 6 and 7 lead to the next one.
    EXPECT_EQ(Pace(7, 3), (std::vector<size_t>{0, 0, 0, 1, 0, 0, 1}));
}

TEST_F(AdvertPacing, OneGamePerInterstitialShowsOneAfterEveryLostRun) {
    Begin({"AdManager.gamesPerInterstitial=1"});
    EXPECT_EQ(Pace(3), (std::vector<size_t>{1, 1, 1}));
}

TEST_F(AdvertPacing, NoDelayShowsTheInterstitialInTheFrameOfTheLoss) {
    Begin({"AdManager.gamesPerInterstitial=1", "AdManager.showInterstitialDelay=0"});
    h.Engine().GetInput().Queue({engine::InputEvent::Kind::Key, {}, "o"});  // ends the run in a frame
    h.Frames(1);
    ASSERT_EQ(GameManager::Instance()->GameState(), GameState::GameOver);
    ASSERT_EQ(Interstitials(h), 1u);
    // The count of one interstitial was asserted first, so the last advert line is that show and
    // not the banner's.
    EXPECT_EQ(FrameOf(h.Lines("advert").back()), FrameOf(h.Lines("state").back()));
}

TEST_F(AdvertPacing, TheCountLivesInMemoryOnly) {
    Begin();
    Pace(2);
    EXPECT_EQ(AdManager::GameCount(), 2);
    AdManager::ResetProcessState();  // what a new start of the app does
    // Without the reset these would be the third and fourth runs, and the first of them would show
    // an interstitial.
    EXPECT_EQ(Pace(2), (std::vector<size_t>{0, 0}));
}

TEST_F(AdvertPacing, AdvertsRemovedMeansNoBannerAndNoCounting) {
    // Set before Begin because the banner is shown while the game starts, before its first frame.
    Ads().SetAdvertsRemoved(true);
    Begin();
    EXPECT_FALSE(Ads().BannerShown());
    EXPECT_EQ(Pace(3), (std::vector<size_t>{0, 0, 0}));
    EXPECT_EQ(AdManager::GameCount(), 0);
    // Rewarded adverts do not ask.
    EXPECT_TRUE(AdManager::Instance()->CanShowRewardedAd());
    EXPECT_EQ(Adverts(h), (std::vector<std::string>{}));
}

TEST_F(AdvertPacing, NoInterstitialsWhenTheyAreSwitchedOff) {
    // With one game per interstitial each lost run would show one, so the zeros come from the
    // switch alone. Such runs are not counted either.
    Begin({"AdManager.showInterstitialAd=false", "AdManager.gamesPerInterstitial=1"});
    EXPECT_EQ(Pace(2), (std::vector<size_t>{0, 0}));
    EXPECT_EQ(AdManager::GameCount(), 0);
}

TEST(AdvertBanner, ShowsBeforeTheFirstFrameAtTheTopOnlyWhenAskedFor) {
    struct Row {
        std::string setting;
        bool shown;
        BannerPosition at;
    };
    // Only 0 puts the banner at the top; 1 and values outside the range, such as 7 and -1, give
    // the bottom. A banner that is switched off still reports the bottom.
    for (const Row& row :
         {Row{"", true, BannerPosition::Bottom}, Row{"bannerAdPosition=0", true, BannerPosition::Top},
          Row{"bannerAdPosition=1", true, BannerPosition::Bottom},
          Row{"bannerAdPosition=7", true, BannerPosition::Bottom},
          Row{"bannerAdPosition=-1", true, BannerPosition::Bottom},
          Row{"showBannerAd=false", false, BannerPosition::Bottom}}) {
        // Each row needs a new game, since the setting takes effect at the start.
        GameHarness h(UniformStages(3, 90));
        std::vector<std::string> overrides;
        if (!row.setting.empty()) overrides.push_back("AdManager." + row.setting);
        h.Start(overrides);
        h.Frames(1);
        EXPECT_EQ(Ads().BannerShown(), row.shown) << row.setting;
        EXPECT_EQ(Ads().BannerAt(), row.at) << row.setting;
        if (row.shown) {
            ASSERT_EQ(h.Lines("advert").size(), 1u) << row.setting;
            EXPECT_EQ(FrameOf(h.Lines("advert")[0]), 0) << row.setting;
        }
    }
}

TEST_F(AdvertPacing, EachCompletedRewardedAdvertPaysItsCoinsOnce) {
    Begin();
    GameManager::Instance()->GameOver();  // coins are watched for on the game-over panel
    VarnelGames::CoinManager& wallet = *VarnelGames::CoinManager::Instance();
    AdManager& ads = *AdManager::Instance();
    for (int advert = 1; advert <= 3; ++advert) {
        ads.isContinueOnRevive = false;
        ads.ShowRewardedVideoAd();
        // 121 frames for the advert, 12 for the 0.2 s, 50 for the coins and 10 to spare: 193 in
        // all. With fewer, the balance could be read while coins are still arriving.
        h.Frames(121 + 12 + 50 + 10);  // the advert, 0.2 s, then a coin a frame
        EXPECT_EQ(wallet.Coins(), 50 * advert) << advert;
    }
    EXPECT_EQ(Ads().HandlerCount(), 2u);  // registered once: completion and close
    // Three adverts of 50 coins, each coin added and traced singly. A handler registered again at
    // every advert would pay more than this.
    EXPECT_EQ(h.Lines("coins").size(), 150u);
}

TEST_F(AdvertPacing, NoRewardedAdvertReadyShowsNothingAndPaysNothing) {
    // Set before the start, so the banner has nothing to show either and the trace stays empty of
    // adverts.
    Ads().SetMode(AdvertMode::Never);
    Begin();
    AdManager::Instance()->ShowRewardedVideoAd();
    h.Frames(300);
    EXPECT_TRUE(h.Lines("advert").empty());
    EXPECT_TRUE(h.Lines("coins").empty());
    EXPECT_EQ(Ads().HandlerCount(), 0u);
}

TEST_F(AdvertPacing, ARewardAwayFromTheGameSceneGoesStraightToTheWallet) {
    Begin({"AdManager.rewardedCoins=7"});
    AdManager::Instance()->ShowRewardedVideoAd();
    // The run controller goes with its scene while the advert plays.
    h.Engine().DestroyNow(GameManager::Instance()->Owner());
    // Just the length of the advert: with no run controller there is no wait for coins to arrive
    // one by one, and all 7 are in the wallet when it ends.
    h.Frames(121);
    EXPECT_EQ(VarnelGames::CoinManager::Instance()->Coins(), 7);
}

TEST_F(AdvertPacing, OneServiceStartsThePackageAndADuplicateLeavesItAsItIs) {
    Begin();
    EXPECT_TRUE(Ads().IsRuntimeInitialised());
    EXPECT_TRUE(Ads().NotificationsInitialised());
    AdManager* first = AdManager::Instance();
    // An advert is put on screen first, so that the duplicate has handlers and a running advert it
    // could disturb.
    AdManager::Instance()->ShowRewardedVideoAd();
    engine::Ref<engine::SceneObject> second(&h.Engine().CreateObject("AdManager"));
    second->AddComponent<AdManager>();
    // The Ref turns false when its object is destroyed, which happens within AddComponent.
    EXPECT_FALSE(second);  // removed at once
    EXPECT_EQ(AdManager::Instance(), first);
    EXPECT_EQ(Ads().HandlerCount(), 2u);
    ASSERT_TRUE(Ads().ShowingNow().has_value());
    EXPECT_EQ(Ads().ShowingNow()->kind, AdvertKind::Rewarded);
    // A second "banner show" here would mean that the duplicate had started the package again.
    EXPECT_EQ(Adverts(h), (std::vector<std::string>{"banner show", "rewarded show"}));
    // The registered one still counts lost runs after a scene load.
    GameManager::Instance()->LoadScene(VarnelGames::kGameplayScene, 0.0f);
    h.Frames(2);
    EXPECT_EQ(AdManager::Instance(), first);
}
