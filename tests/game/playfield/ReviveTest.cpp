#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include "game/mobile/DesktopAdverts.h"
#include "game/mobile/MobileServices.h"
#include "game/services/AdManager.h"
#include "game/services/StateManager.h"

#include "tests/game/playfield/PlayfieldFixture.h"

using VarnelGames::AdManager;
using VarnelGames::AdvertMode;
using VarnelGames::DesktopAdverts;
using VarnelGames::GameState;
using VarnelGames::MobileServices;
using VarnelGames::StateManager;

namespace {

DesktopAdverts& Ads() { return dynamic_cast<DesktopAdverts&>(MobileServices::Ads()); }

std::vector<std::string> States(const GameHarness& h) { return h.Field("state", "state"); }

int FrameOf(const std::string& line) { return std::stoi(GameHarness::FieldOf(line, "frame")); }

// Throws the ready knife into a knife standing in its way and plays until the run leaves
// Playing; answers the knife thrown. The blocker is gone again afterwards.
VarnelGames::DynamicKnifeController* FailAKnife(GameHarness& h) {
    engine::SceneObject& blocker = Blocker(h, 0.0f, 2.0f);
    EXPECT_TRUE(h.WaitUntilThrowable());
    auto* knife = RunCtl().ThrowableKnife();
    h.Tap();
    for (int i = 0; i < 600 && RunCtl().GameState() == GameState::Playing; ++i) h.Frames(1);
    h.Engine().DestroyNow(blocker);
    return knife;
}

// Asks for the rewarded advert that continues the run, as the revive button does.
void AskToContinue() {
    AdManager::Instance()->isContinueOnRevive = true;
    AdManager::Instance()->ShowRewardedVideoAd();
}

float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

}  // namespace

TEST(Revive, AWatchedAdvertContinuesTheRunWithTheKnifeThatFell) {
    GameHarness h(ThreeKnifeStages());
    // Legs of almost four seconds: the leg under way when the knife failed is still turning
    // when play resumes.
    StartPlaying(h, {"TargetController.minRotatingAngle=350", "TargetController.maxRotatingAngle=351"});
    auto* knife = FailAKnife(h);
    ASSERT_EQ(States(h), (std::vector<std::string>{"\"Prepare\"", "\"Playing\"", "\"Revive\""}));
    EXPECT_EQ(RunCtl().KnifeCount(), 2);
    EXPECT_FALSE(knife->Owner().ActiveSelf());  // back at its start, hidden

    AskToContinue();
    EXPECT_EQ(h.Field("advert", "action").back(), "\"show\"");
    h.Frames(120);
    EXPECT_EQ(RunCtl().GameState(), GameState::Revive);
    h.Frames(1);  // 2 s of advert from the frame it showed in
    EXPECT_EQ(h.Field("advert", "action").back(), "\"complete\"");
    ASSERT_EQ(RunCtl().GameState(), GameState::Playing);
    EXPECT_TRUE(RunCtl().IsRevived());
    EXPECT_EQ(RunCtl().KnifeCount(), 3);      // the failed knife is given back
    EXPECT_EQ(h.Lines("player").size(), 2u);  // still Living: nothing new to announce

    // The same knife slides in again, is thrown and sticks.
    ASSERT_TRUE(h.WaitUntilThrowable());
    EXPECT_EQ(RunCtl().ThrowableKnife(), knife);
    float last = Target(h).GetTransform().EulerAngles().z;
    float widest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        h.Frames(1);
        float now = Target(h).GetTransform().EulerAngles().z;
        widest = std::max(widest, AngleGap(now, last));
        last = now;
    }
    // One leg at a time turns the target: never more than 90 degrees per second.
    EXPECT_LE(widest, 1.5f + 1e-3f);
    while (RunCtl().ThrowableKnife() && RunCtl().ThrowableKnife()->DecideThrow().fails) h.Frames(1);
    h.Tap();
    for (int i = 0; i < 60 && h.Lines("stick").empty(); ++i) h.Frames(1);
    EXPECT_EQ(h.Field("stick", "knivesLeft"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(knife->GetTransform().Parent(), &Target(h).GetTransform());
    EXPECT_EQ(RunCtl().GameState(), GameState::Playing);
}

TEST(Revive, ASecondFailureInTheSameStageEndsTheRun) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    FailAKnife(h);
    AskToContinue();
    h.Frames(121);
    ASSERT_EQ(RunCtl().GameState(), GameState::Playing);
    FailAKnife(h);
    EXPECT_EQ(RunCtl().GameState(), GameState::GameOver);
    EXPECT_EQ(States(h), (std::vector<std::string>{"\"Prepare\"", "\"Playing\"", "\"Revive\"", "\"Playing\"",
                                                   "\"GameOver\""}));
}

TEST(Revive, WithNoRewardedAdvertReadyAFailedKnifeEndsTheRunAtOnce) {
    GameHarness h(ThreeKnifeStages());
    WithoutAdverts();
    StartPlaying(h);
    FailAKnife(h);
    EXPECT_EQ(States(h), (std::vector<std::string>{"\"Prepare\"", "\"Playing\"", "\"GameOver\""}));
}

TEST(Revive, AnAdvertClosedBeforeItsEndEndsTheRun) {
    GameHarness h(ThreeKnifeStages());
    MobileServices::InstallAdverts(std::make_unique<DesktopAdverts>(AdvertMode::Close));
    StartPlaying(h);
    FailAKnife(h);
    ASSERT_EQ(RunCtl().GameState(), GameState::Revive);
    AskToContinue();
    h.Frames(60);
    EXPECT_EQ(RunCtl().GameState(), GameState::Revive);
    h.Frames(1);  // closed a second after it showed
    EXPECT_EQ(h.Field("advert", "action").back(), "\"close\"");
    EXPECT_EQ(RunCtl().GameState(), GameState::GameOver);
    EXPECT_EQ(FrameOf(h.Lines("state").back()), FrameOf(h.Lines("advert").back()));
    EXPECT_EQ(RunCtl().KnifeCount(), 2);
    EXPECT_EQ(StateManager::Instance()->CurrentState(), 0);
}

TEST(Revive, AnAdvertThatCannotBeShownEndsTheRunInsteadOfLeavingItWaiting) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    FailAKnife(h);
    ASSERT_EQ(RunCtl().GameState(), GameState::Revive);
    Ads().SetMode(AdvertMode::Never);  // the advert ready a moment ago is gone
    AskToContinue();
    EXPECT_EQ(RunCtl().GameState(), GameState::GameOver);
    EXPECT_EQ(h.Field("advert", "kind"), (std::vector<std::string>{"\"banner\""}));
}

TEST(Revive, ACoinAdvertClosedOrMissingLeavesTheRunAlone) {
    GameHarness h(ThreeKnifeStages());
    MobileServices::InstallAdverts(std::make_unique<DesktopAdverts>(AdvertMode::Close));
    StartPlaying(h);
    FailAKnife(h);
    AdManager::Instance()->isContinueOnRevive = false;
    AdManager::Instance()->ShowRewardedVideoAd();
    h.Frames(61);
    EXPECT_EQ(h.Field("advert", "action").back(), "\"close\"");
    EXPECT_EQ(RunCtl().GameState(), GameState::Revive);  // the countdown still decides
}

TEST(Revive, UnansweredTheRunEndsWhenTheCountdownRunsOut) {
    for (auto [wait, frames] : {std::pair{"1", 90}, std::pair{"4", 270}}) {
        GameHarness h(ThreeKnifeStages());
        StartPlaying(h, {std::string("GameManager.reviveWaitTime=") + wait});
        FailAKnife(h);
        ASSERT_EQ(RunCtl().GameState(), GameState::Revive);
        int revive = FrameOf(h.Lines("state").back());
        for (int i = 0; i < 600 && RunCtl().GameState() == GameState::Revive; ++i) h.Frames(1);
        ASSERT_EQ(RunCtl().GameState(), GameState::GameOver);
        // Half a second for the panel to show, then the countdown.
        EXPECT_EQ(FrameOf(h.Lines("state").back()) - revive, frames) << wait;
    }
}

TEST(Revive, AContinueThatComesAfterTheRunHasEndedChangesNothing) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h, {"GameManager.reviveWaitTime=1"});
    FailAKnife(h);
    AskToContinue();
    h.Frames(90);  // the stand-in countdown has no revive button to stop it
    ASSERT_EQ(RunCtl().GameState(), GameState::GameOver);
    h.Frames(40);
    EXPECT_EQ(h.Field("advert", "action").back(), "\"complete\"");
    EXPECT_EQ(RunCtl().GameState(), GameState::GameOver);
    EXPECT_EQ(RunCtl().KnifeCount(), 2);
}
