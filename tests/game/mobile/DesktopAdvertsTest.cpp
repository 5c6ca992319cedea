#include "game/mobile/DesktopAdverts.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/SceneObject.h"

using VarnelGames::AdvertKind;
using VarnelGames::AdvertMode;
using VarnelGames::BannerPosition;
using VarnelGames::DesktopAdverts;

namespace {

// A bare engine running frames of 1/60 s, with the adverts' trace as "kind action" and the
// notifications heard as "completed@frame" / "closed@frame".
class AdvertStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Trace().SetObserver([this](const std::string& line) {
            if (line.find("\"event\":\"advert\"") == std::string::npos) return;
            auto field = [&line](const std::string& name) {
                // Skips the quoted name, the colon and the opening quote: the name's length plus
                // 4, so 8 characters for "kind". The field must be in the line and hold a string.
                auto at = line.find("\"" + name + "\":\"") + name.size() + 4;
                return line.substr(at, line.find('"', at) - at);
            };
            trace.push_back(field("kind") + " " + field("action"));
        });
    }
    // Both handlers note the frame they run in, so a test can tell a notification sent inside a
    // call from one sent by a later frame.
    void Make(AdvertMode mode) {
        ads = std::make_unique<DesktopAdverts>(mode);
        ads->OnRewardedCompleted([this](const std::string& network, const std::string& placement) {
            heard.push_back("completed@" + std::to_string(engine.FrameCount()));
            EXPECT_EQ(network, DesktopAdverts::kNetwork);
            EXPECT_EQ(placement, DesktopAdverts::kPlacement);
        });
        ads->OnRewardedClosed([this](const std::string&, const std::string&) {
            heard.push_back("closed@" + std::to_string(engine.FrameCount()));
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(engine::Engine::kFixedDeltaTime);
    }

    engine::Engine engine;
    std::unique_ptr<DesktopAdverts> ads;
    std::vector<std::string> trace;
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(AdvertStandIn, ARewardedAdvertCompletesTwoSecondsOfGameTimeAfterItShowed) {
    Make(AdvertMode::Ready);
    Frames(10);
    ASSERT_TRUE(ads->IsRewardedReady());
    ads->ShowRewarded();
    EXPECT_TRUE(heard.empty());  // never inside the call
    ASSERT_TRUE(ads->ShowingNow().has_value());
    EXPECT_EQ(ads->ShowingNow()->kind, AdvertKind::Rewarded);
    // Ten frames of 1/60 s have run, so the advert is stamped with the game time at which it was
    // shown.
    EXPECT_DOUBLE_EQ(ads->ShowingNow()->since, 10.0 / 60.0);
    EXPECT_FALSE(ads->IsRewardedReady());  // one full-screen advert at a time
    EXPECT_FALSE(ads->IsInterstitialReady());
    // Runs frames 10 to 129, the last ones before the 2 s are up; the next frame is number 130.
    Frames(120);
    EXPECT_TRUE(heard.empty());
    Frames(1);
    // In the frame that begins 2 s after the one it showed in, before that frame's handlers.
    EXPECT_EQ(heard, (std::vector<std::string>{"completed@130"}));
    EXPECT_FALSE(ads->ShowingNow().has_value());
    EXPECT_TRUE(ads->IsRewardedReady());
    // Long enough for a second completion to turn up if the advert were not finished for good.
    Frames(200);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded show", "rewarded complete"}));
}

TEST_F(AdvertStandIn, InCloseModeTheRewardedAdvertIsClosedASecondInWithNoReward) {
    Make(AdvertMode::Close);
    EXPECT_TRUE(ads->IsRewardedReady());
    ads->ShowRewarded();
    // Shown before frame 0, so frames 0 to 59 pass in silence and the close comes in frame 60, one
    // second in.
    Frames(60);
    EXPECT_TRUE(heard.empty());
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"closed@60"}));
    Frames(200);
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded show", "rewarded close"}));
}

TEST_F(AdvertStandIn, ClosingARewardedAdvertEndsItWithoutItsRewardAndSaysSoInTheNextFrame) {
    Make(AdvertMode::Ready);
    ads->ShowRewarded();
    Frames(30);
    // The advert is gone as soon as the call returns, but its notification waits for the next
    // frame, so a caller is not called back from inside its own call.
    ads->Close();
    EXPECT_FALSE(ads->ShowingNow().has_value());
    EXPECT_TRUE(heard.empty());
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"closed@30"}));
    // Passes frame 120, where the closed advert would have completed, to show that its pending
    // check no longer has an effect.
    Frames(200);
    EXPECT_EQ(heard.size(), 1u);
    // A second advert after the close completes on its own clock.
    ads->ShowRewarded();
    // 30 + 1 + 200 = 231 frames have run when this advert shows, so it completes in frame 231 +
    // 120 = 351, the last of these 121.
    Frames(121);
    EXPECT_EQ(heard.back(), "completed@351");
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded show", "rewarded close", "rewarded show",
                                               "rewarded complete"}));
}

TEST_F(AdvertStandIn, AnInterstitialStaysUntilItIsClosed) {
    Make(AdvertMode::Ready);
    ads->ShowInterstitial();
    Frames(600);
    ASSERT_TRUE(ads->ShowingNow().has_value());
    EXPECT_EQ(ads->ShowingNow()->kind, AdvertKind::Interstitial);
    EXPECT_FALSE(ads->IsInterstitialReady());
    ads->ShowInterstitial();  // not ready: nothing
    ads->Close();
    ads->Close();  // nothing left to close
    EXPECT_FALSE(ads->ShowingNow().has_value());
    EXPECT_TRUE(ads->IsInterstitialReady());
    // Gives a posted notification the frame it would need: closing an interstitial calls neither
    // of the rewarded handlers.
    Frames(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(trace, (std::vector<std::string>{"interstitial show", "interstitial close"}));
}

TEST_F(AdvertStandIn, InNeverModeNothingIsEverReadyOrShown) {
    Make(AdvertMode::Never);
    ads->ShowBanner(BannerPosition::Top);
    ads->ShowInterstitial();
    ads->ShowRewarded();
    // Outlasts both the one second of a close and the two seconds of a completion, so a late
    // notification would be caught.
    Frames(200);
    EXPECT_FALSE(ads->IsInterstitialReady());
    EXPECT_FALSE(ads->IsRewardedReady());
    EXPECT_FALSE(ads->BannerShown());
    EXPECT_FALSE(ads->ShowingNow().has_value());
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(heard.empty());
}

TEST_F(AdvertStandIn, TheBannerKeepsItsPlaceAndARepeatedStartUpChangesNothing) {
    Make(AdvertMode::Ready);
    EXPECT_FALSE(ads->IsRuntimeInitialised());
    // The second pass repeats the start-up. The count must stay at the two handlers that Make
    // registered.
    for (int i = 0; i < 2; ++i) {
        ads->InitialiseRuntime();
        ads->InitialiseNotifications();
    }
    EXPECT_TRUE(ads->IsRuntimeInitialised());
    EXPECT_TRUE(ads->NotificationsInitialised());
    EXPECT_EQ(ads->HandlerCount(), 2u);
    EXPECT_FALSE(ads->BannerShown());
    ads->ShowBanner(BannerPosition::Top);
    EXPECT_EQ(ads->BannerAt(), BannerPosition::Top);
    ads->ShowBanner(BannerPosition::Bottom);
    EXPECT_TRUE(ads->BannerShown());
    EXPECT_EQ(ads->BannerAt(), BannerPosition::Bottom);
    // Moving the banner is traced as another show, with no hide or close between the two.
    EXPECT_EQ(trace, (std::vector<std::string>{"banner show", "banner show"}));
}

TEST_F(AdvertStandIn, AStandInReplacedWhileItsAdvertPlaysLeavesNothingBehind) {
    Make(AdvertMode::Ready);
    ads->ShowRewarded();
    Frames(10);
    ads->Close();
    ads->ShowRewarded();
    ads.reset();  // its checks and its close are still posted
    Frames(200);
    EXPECT_TRUE(heard.empty());
}
