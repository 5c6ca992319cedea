#include <cmath>

#include <gtest/gtest.h>

#include "game/content/Layout.h"

#include "tests/game/playfield/PlayfieldFixture.h"

using VarnelGames::GameState;
using VarnelGames::Layout;

namespace {
float AngleOf(GameHarness& h) { return Target(h).GetTransform().EulerAngles().z; }
float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}
}  // namespace

TEST(Target, ALegOf180DegreesAt90PerSecondLastsTwoSeconds) {
    GameHarness h(ThreeKnifeStages());
    // Every leg turns exactly 180 degrees: the direction alone is drawn.
    StartPlaying(h, {"TargetController.minRotatingAngle=180", "TargetController.maxRotatingAngle=181"});
    // The first movement happens in the frame the leg begins: 90 / 60 degrees.
    EXPECT_NEAR(AngleGap(AngleOf(h), 0.0f), 1.5f, 1e-3);
    h.Frames(59);
    EXPECT_NEAR(AngleGap(AngleOf(h), 0.0f), 90.0f, 1e-2);
    h.Frames(60);
    EXPECT_NEAR(AngleGap(AngleOf(h), 0.0f), 180.0f, 1e-2);  // 2 s to the frame
    h.Frames(120);
    EXPECT_NEAR(AngleGap(AngleOf(h), 0.0f), 0.0f, 2.0f);  // the second leg, either way round
}

TEST(Target, EachLegTurnsBetweenItsBoundsAndLosingLetsTheLegFinish) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h, {"TargetController.minRotatingAngle=50", "TargetController.maxRotatingAngle=51"});
    h.Frames(10);
    RunCtl().GameOver();
    float before = AngleOf(h);
    h.Frames(5);
    EXPECT_GT(AngleGap(AngleOf(h), before), 5.0f);  // the leg goes on, hidden
    EXPECT_FALSE(Target(h).GetComponent<engine::SpriteRenderer>()->Enabled());
    h.Frames(40);  // 50 degrees at 90 per second: the leg is over
    float after = AngleOf(h);
    EXPECT_NEAR(AngleGap(after, 0.0f), 50.0f, 1e-2);
    h.Frames(30);
    EXPECT_EQ(AngleOf(h), after);  // and no new leg begins
}

TEST(Target, ABounceGoesUpAndBackOneFrameAfterTheCall) {
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    Target(h).BounceTarget();
    const float expected[] = {0.0f, 1.0f / 30, 2.0f / 30, 0.1f, 2.0f / 30, 1.0f / 30, 0.0f, 0.0f};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(Target(h).GetTransform().Position().y - Layout::kTargetPosition.y, expected[i], 1e-4)
            << i;
        h.Frames(1);
    }
}

TEST(Target, ItBreaksOnePiecePerFrameAfterTheNextPhysicsStep) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    auto& target = Target(h);
    auto activePieces = [&] {
        int n = 0;
        for (auto& p : target.brokenPieces) n += p && p->Owner().ActiveSelf() ? 1 : 0;
        return n;
    };
    RunCtl().FinishState();
    EXPECT_EQ(activePieces(), 0);
    EXPECT_TRUE(target.GetComponent<engine::SpriteRenderer>()->Enabled());
    for (int expected : {1, 2, 3, 4, 4}) {
        h.Frames(1);
        EXPECT_EQ(activePieces(), expected);
    }
    EXPECT_FALSE(target.GetComponent<engine::SpriteRenderer>()->Enabled());
    EXPECT_FALSE(target.CircleCollider()->Enabled());
    EXPECT_EQ(target.brokenPieces[0]->Owner().GetTransform().Parent(), nullptr);
    EXPECT_GT(target.brokenPieces[0]->Velocity().y, 0.0f);  // thrown upward, whatever its side
    h.Frames(125);
    for (auto& p : target.brokenPieces) EXPECT_FALSE(p);  // destroyed 2 s after their release
}

TEST(Target, AFinishedStageFadesAndLoadsTheNextStage) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    RunCtl().FinishState();
    h.Frames(60 * 2 + 20);  // 1.5 s, then a 1 s fade
    EXPECT_EQ(h.Lines("scene").size(), 1u);
    h.Frames(40);
    EXPECT_EQ(h.Lines("scene").size(), 2u);
    EXPECT_EQ(h.Field("stage", "number"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(h.Field("state", "state").back(), "\"Playing\"");  // straight into play
}

TEST(Target, SixteenSlotsLieOnTheRimEvery22AndAHalfDegreesInTheirOrder) {
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    const float angles[] = {90,     270,    180,   0,     135,    45,     225,    315,
                            157.5f, 112.5f, 22.5f, 67.5f, 202.5f, 247.5f, 337.5f, 292.5f};
    const auto& slots = RunCtl().ListTargetPos();
    ASSERT_EQ(slots.size(), std::size(angles));
    for (size_t i = 0; i < slots.size(); ++i) {
        engine::Vector2 d = slots[i] - Layout::kTargetPosition;
        EXPECT_NEAR(d.Magnitude(), Layout::kTargetRadius, 1e-4) << i;
        float a = std::atan2(d.y, d.x) * 57.29578f;
        EXPECT_NEAR(AngleGap(a, angles[i]), 0.0f, 1e-3) << i;
    }
}

// Legs of no length (a turn range overridden to 0, or below it) must not spin the task through
// legs without end inside one frame: the target holds still and the frames go on.
TEST(Target, LegsOfNoLengthHoldTheTargetStillInsteadOfHangingTheFrame) {
    for (const char* range : {"0", "-30"}) {
        GameHarness h(ThreeKnifeStages());
        StartPlaying(h, {std::string("TargetController.minRotatingAngle=") + range,
                         std::string("TargetController.maxRotatingAngle=") + range});
        float before = Target(h).GetTransform().EulerAngles().z;
        h.Frames(30);
        EXPECT_EQ(RunCtl().GameState(), GameState::Playing) << range;
        if (std::string(range) == "0") {
            EXPECT_FLOAT_EQ(Target(h).GetTransform().EulerAngles().z, before);
        }
    }
}
