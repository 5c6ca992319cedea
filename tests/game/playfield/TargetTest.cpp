#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"

#include "game/scenes/Layout.h"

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
    EXPECT_EQ(AngleGap(AngleOf(h), 0.0f), 180.0f);  // 2 s to the frame, on its end exactly
    h.Frames(1);
    // 120 frames make the leg: the next one has begun with its first movement.
    EXPECT_NEAR(AngleGap(AngleOf(h), 180.0f), 1.5f, 1e-3);
    h.Frames(119);
    EXPECT_NEAR(AngleGap(AngleOf(h), 0.0f), 0.0f, 2.0f);  // the second leg, either way round
}

TEST(Target, ALegWhoseLastStepPassesItsTimeStopsOnItsAngleWhateverTheCurve) {
    // 55 degrees at 90 per second is 36.7 frames: the 37th step passes the leg's time, where an
    // ease-out curve, followed on past its end, comes back below 1.
    for (const char* curve : {"Liner", "EaseOutQuad", "EaseInOutQuad", "EaseOutQuint"}) {
        GameHarness h(UniformStages(3, 90, std::string("\"") + curve + "\""));
        StartPlaying(h, {"TargetController.minRotatingAngle=55", "TargetController.maxRotatingAngle=56"});
        h.Frames(36);
        EXPECT_NEAR(AngleGap(AngleOf(h), 0.0f), 55.0f, 1e-4) << curve;
    }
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
    // The last piece left four frames after the finish, 118 frames ago here: not yet 2 s.
    h.Frames(117);
    EXPECT_TRUE(target.brokenPieces[3]);
    h.Frames(6);
    for (auto& p : target.brokenPieces) EXPECT_FALSE(p);  // destroyed 2 s after their release
}

// Each piece leaves along its corner's direction with an impulse of 10, its upward part always
// upward, and turns with an angular impulse of 5. Read in the frame of its release, before the
// next step: the velocity is the impulse over the mass.
TEST(Target, EachPieceIsThrownOutwardAndUpWithAnImpulseOfTen) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    auto& target = Target(h);
    const engine::Vector2 c = target.GetTransform().Position().XY();
    RunCtl().FinishState();
    for (size_t i = 0; i < target.brokenPieces.size(); ++i) {
        h.Frames(1);
        engine::RigidBody2D& piece = *target.brokenPieces[i];
        ASSERT_TRUE(piece.Owner().ActiveSelf()) << i;
        const engine::Vector2 at = piece.GetTransform().Position().XY();
        const engine::Vector2 d = (at - c).Normalized();
        const engine::Vector2 impulse{10.0f * d.x, std::abs(10.0f * d.y)};
        EXPECT_NEAR(piece.Velocity().x, impulse.x / piece.mass, 1e-3) << i;
        EXPECT_NEAR(piece.Velocity().y, impulse.y / piece.mass, 1e-3) << i;
        // Pushed at the target's centre: the push turns it too, unless it points at its centre.
        const engine::Vector2 arm = c - at;
        const float moment = arm.x * impulse.y - arm.y * impulse.x;
        const float inertia = 0.5f * piece.mass * 0.25f;  // no shape: a disc of radius 0.5
        EXPECT_NEAR(piece.AngularVelocity(), (5.0f + moment) / inertia * 57.29578f, 0.05f) << i;
    }
}

TEST(Target, AFinishedStageFadesAndLoadsTheNextStage) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    RunCtl().FinishState();
    // 1.5 s, then a 1 s fade: the load is asked for at 2.5 s (frame 150), in the frame after
    // the fade's last step, and made at its end.
    h.Frames(151);
    EXPECT_EQ(h.Lines("scene").size(), 1u);
    h.Frames(1);
    EXPECT_EQ(h.Lines("scene").size(), 2u);
    h.Frames(1);  // the new stage is built before its first frame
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
