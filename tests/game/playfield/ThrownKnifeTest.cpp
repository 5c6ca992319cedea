#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"

#include "game/scenes/Layout.h"

#include "tests/game/playfield/PlayfieldFixture.h"

using VarnelGames::GameState;
using VarnelGames::Layout;

TEST(ThrownKnife, TheThreeRaysDecide) {
    struct Row {
        float blockerX;
        bool fails;
        const char* why;
    };
    // The ready knife is 0.5 wide at x = 0: rays at -0.25, 0.25 and 0.
    for (Row row :
         {Row{-0.3f, true, "only the left edge meets it, though the centre meets the target"},
          Row{0.3f, true, "only the right edge meets it"}, Row{0.0f, true, "only the centre meets it"},
          Row{1.0f, false, "nothing in the way: the target"}}) {
        GameHarness h(ThreeKnifeStages());
        StartPlaying(h);
        Blocker(h, row.blockerX);
        ASSERT_TRUE(h.WaitUntilThrowable()) << row.why;
        VarnelGames::ThrowDecision d = RunCtl().ThrowableKnife()->DecideThrow();
        EXPECT_TRUE(d.hitSomething) << row.why;
        EXPECT_EQ(d.fails, row.fails) << row.why;
    }
}

TEST(ThrownKnife, TapsThrowOnlyAKnifeRestingInTheReadyPosition) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    // Taps while the first knife slides in, then on every frame of the rest of the stage.
    for (int i = 0; i < 240 && RunCtl().GameState() == GameState::Playing; ++i) {
        auto* ready = RunCtl().ThrowableKnife();
        bool aimed = !ready || !ready->DecideThrow().fails;
        if (aimed) h.Tap();  // a stuck knife in the way: wait for the target to turn it away
        h.Frames(1);
    }
    EXPECT_EQ(h.Field("throw", "knivesLeft"), (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_EQ(h.Field("stick", "knivesLeft"), (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_EQ(RunCtl().KnifeCount(), 0);
    EXPECT_EQ(h.Field("state", "state").back(), "\"FinishState\"");
}

TEST(ThrownKnife, AStickSeatsTheKnifeOnTheLowestPointOfTheRimAndTurnsWithTheTarget) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    // The target a little to the right of the throw: the centre ray meets the rim beside its
    // lowest point, and the knife must still sit on that lowest point.
    const float aside = 0.6f;
    Target(h).GetTransform().SetPosition(
        {Layout::kTargetPosition.x + aside, Layout::kTargetPosition.y, 0.0f});
    ASSERT_TRUE(h.WaitUntilThrowable());
    auto* knife = RunCtl().ThrowableKnife();
    ASSERT_GT(std::abs(RunCtl().ThrowableKnife()->DecideThrow().point.y -
                       (Layout::kTargetPosition.y - Layout::kTargetRadius)),
              0.05f);
    h.Tap();
    while (h.Lines("stick").empty()) h.Frames(1);
    engine::Vector3 p = knife->GetTransform().Position();
    EXPECT_NEAR(p.x, Layout::kTargetPosition.x + aside, 1e-4);
    EXPECT_NEAR(p.y, Layout::kTargetPosition.y - Layout::kTargetRadius, 1e-4);
    EXPECT_EQ(knife->GetTransform().Parent(), &Target(h).GetTransform());
    h.Frames(30);
    engine::Vector2 c = Target(h).GetTransform().Position().XY();
    EXPECT_NEAR(engine::Vector2::Distance(knife->GetTransform().Position().XY(), c), Layout::kTargetRadius,
                1e-3);
    EXPECT_GT(std::abs(knife->GetTransform().Position().x - c.x), 0.1f);  // it has turned away
    // Seated, it is a static body that follows the target; rays still meet it where it is.
    EXPECT_EQ(knife->GetComponent<engine::RigidBody2D>()->GetBodyType(), engine::BodyType::Static);
    auto* physics = h.Engine().GetModule<engine::PhysicsWorld>();
    engine::Vector2 at = knife->GetTransform().Position().XY();
    auto hit = physics->Raycast(at + (at - c).Normalized() * 2.0f, (c - at).Normalized(), 1.5f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->Owner(), &knife->Owner());
}

TEST(ThrownKnife, AFailedKnifeFallsAndTheRunEndsOnlyOnceItIsOutOfView) {
    GameHarness h(ThreeKnifeStages());
    WithoutAdverts();  // no second chance to buy: the run ends
    StartPlaying(h);
    Blocker(h, -0.3f);
    ASSERT_TRUE(h.WaitUntilThrowable());
    auto* knife = RunCtl().ThrowableKnife();
    engine::Vector2 start = knife->OriginalPos();
    h.Tap();
    int frames = 0;
    while (h.Lines("fail").empty() && frames++ < 30) h.Frames(1);
    EXPECT_EQ(h.Field("fail", "hit"), (std::vector<std::string>{"\"knife\""}));
    // It stopped with its tip on the blocker's lower edge, where the left ray met it.
    EXPECT_NEAR(knife->GetTransform().Position().y, -3.25f - Layout::kKnifeSize.y / 2, 1e-3);
    // Its collider is off as it drops, yet it turns with the inertia of its own blade: the
    // angular impulse of 10 over a solid box of the knife's size and mass.
    h.Frames(1);
    auto* body = knife->GetComponent<engine::RigidBody2D>();
    const engine::Vector2 size = Layout::kKnifeSize;
    float inertia = body->mass * (size.x * size.x + size.y * size.y) / 12.0f;
    EXPECT_NEAR(body->AngularVelocity(), 10.0f / inertia * 57.29578f, 0.5f);
    int fallFrames = 0;
    std::vector<float> viewY;  // where the run's own check saw it, frame by frame
    engine::Camera* camera = engine::Camera::Main();
    while (RunCtl().GameState() != GameState::GameOver && fallFrames < 600) {
        ASSERT_TRUE(knife->Owner().ActiveSelf());
        viewY.push_back(camera->WorldToViewportPoint(knife->GetTransform().Position()).y);
        h.Frames(1);
        ++fallFrames;
    }
    EXPECT_GT(fallFrames, 30);  // it falls for a while before the run ends
    // The run ended in the first frame the knife was a tenth of the screen below the bottom.
    ASSERT_GE(viewY.size(), 2u);
    const float last = viewY.back(), step = viewY[viewY.size() - 2] - last;
    EXPECT_GT(last, -0.1f);
    EXPECT_LE(last - step * 1.5f, -0.1f);
    EXPECT_EQ(h.Field("state", "state"),
              (std::vector<std::string>{"\"Prepare\"", "\"Playing\"", "\"GameOver\""}));
    EXPECT_FALSE(knife->Owner().ActiveSelf());
    EXPECT_NEAR(knife->GetTransform().Position().x, start.x, 1e-5);
    EXPECT_NEAR(knife->GetTransform().Position().y, start.y, 1e-5);
    EXPECT_NEAR(knife->GetTransform().EulerAngles().z, 0.0f, 1e-5);
    EXPECT_TRUE(knife->GetComponent<engine::BoxCollider2D>()->Enabled());
    EXPECT_EQ(knife->GetComponent<engine::RigidBody2D>()->GetBodyType(), engine::BodyType::Static);
    EXPECT_EQ(RunCtl().KnifeCount(), 2);  // a lost knife brings no next one
}

TEST(ThrownKnife, AtTheEndOfTheStageTheLastKnifeLeavesStraightUpAndTheOthersOutward) {
    GameHarness h(ThreeKnifeStages(2));
    StartPlaying(h);
    std::vector<VarnelGames::DynamicKnifeController*> knives;
    while (knives.size() < 2) {
        ASSERT_TRUE(h.WaitUntilThrowable());
        auto* k = RunCtl().ThrowableKnife();
        if (k->DecideThrow().fails) {
            h.Frames(1);
            continue;
        }
        knives.push_back(k);
        h.Tap();
        h.Frames(1);
        while (h.Lines("stick").size() < knives.size()) h.Frames(1);
    }
    ASSERT_EQ(RunCtl().GameState(), GameState::FinishState);
    // Read in the frame of the finish, before the next step: velocity = impulse / mass and
    // turn = angular impulse / inertia (each push points through the knife's own centre).
    engine::Vector2 c = Target(h).GetTransform().Position().XY();
    engine::Vector2 outward = (knives[0]->GetTransform().Position().XY() - c).Normalized();
    auto* firstBody = knives[0]->GetComponent<engine::RigidBody2D>();
    auto* lastBody = knives[1]->GetComponent<engine::RigidBody2D>();
    EXPECT_NEAR(lastBody->Velocity().x, 0.0f, 1e-3);
    EXPECT_NEAR(lastBody->Velocity().y, 25.0f / lastBody->mass, 1e-3);
    EXPECT_NEAR(lastBody->AngularVelocity(), 15.0f / lastBody->inertia * 57.29578f, 0.1f);
    EXPECT_NEAR(firstBody->Velocity().x, 8.0f * outward.x / firstBody->mass, 1e-3);
    EXPECT_NEAR(firstBody->Velocity().y, 8.0f * outward.y / firstBody->mass, 1e-3);
    EXPECT_NEAR(firstBody->AngularVelocity(), 7.0f / firstBody->inertia * 57.29578f, 0.1f);
    EXPECT_EQ(knives[0]->GetTransform().Parent(), nullptr);
    engine::Ref<engine::SceneObject> gone(&knives[0]->Owner());
    h.Frames(118);
    EXPECT_TRUE(gone);
    h.Frames(1);
    EXPECT_FALSE(gone);  // destroyed 2 s later: at the end of the frame that reaches them
}

TEST(ThrownKnife, AThrowThatMeetsNothingLosesTheKnifeAndIsTracedAsAFailure) {
    GameHarness h(ThreeKnifeStages());
    WithoutAdverts();
    StartPlaying(h);
    Target(h).CircleCollider()->SetEnabled(false);  // nothing left for the rays to meet
    ASSERT_TRUE(h.WaitUntilThrowable());
    EXPECT_FALSE(RunCtl().ThrowableKnife()->DecideThrow().hitSomething);
    h.Tap();
    for (int i = 0; i < 600 && RunCtl().GameState() == GameState::Playing; ++i) h.Frames(1);
    EXPECT_EQ(RunCtl().GameState(), GameState::GameOver);
    // Lost all the same, and traced as a knife that met nothing.
    EXPECT_EQ(h.Field("fail", "hit"), (std::vector<std::string>{"\"none\""}));
    EXPECT_TRUE(h.Lines("stick").empty());
}
