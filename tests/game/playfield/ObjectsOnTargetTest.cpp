#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/EdgeCollider2D.h"

#include "game/playfield/CoinController.h"
#include "game/playfield/ObstacleController.h"
#include "game/playfield/StaticKnifeController.h"
#include "game/scenes/Layout.h"
#include "game/services/CoinManager.h"

#include "tests/game/playfield/PlayfieldFixture.h"

using VarnelGames::CoinController;
using VarnelGames::GameState;
using VarnelGames::Layout;

namespace {

constexpr float kDegPerRad = 57.29578f;

// A copy of one of the stage's templates on the rim at `angle` degrees (counter-clockwise from
// the right), turned outward and fixed to the target, as the stage set-up places it.
engine::SceneObject& OnRim(GameHarness& h, const engine::Ref<engine::SceneObject>& original, float angle) {
    const float a = angle / kDegPerRad;
    const engine::Vector2 c = Target(h).GetTransform().Position().XY();
    const engine::Vector2 p = c + engine::Vector2{std::cos(a), std::sin(a)} * Layout::kTargetRadius;
    return h.Engine().Instantiate(*original, {p.x, p.y, 0.0f}, {0.0f, 0.0f, angle - 90.0f},
                                  &Target(h).GetTransform());
}

// The rim's lowest point, where the next knife will strike.
constexpr float kBelow = 270.0f;

}  // namespace

TEST(ObjectsOnTarget, AThrowThatMeetsAStuckKnifeOrAnObstacleFailsAndSaysWhichItMet) {
    struct Row {
        engine::Ref<engine::SceneObject> VarnelGames::GameManager::*original;
        const char* hit;
    };
    for (Row row : {Row{&VarnelGames::GameManager::staticKnifeTemplate, "\"knife\""},
                    Row{&VarnelGames::GameManager::obstacleTemplate, "\"obstacle\""}}) {
        GameHarness h(ThreeKnifeStages());
        StartPlaying(h, {"TargetController.minRotatingAngle=0", "TargetController.maxRotatingAngle=0"});
        OnRim(h, RunCtl().*row.original, kBelow);
        ASSERT_TRUE(h.WaitUntilThrowable());
        EXPECT_TRUE(RunCtl().ThrowableKnife()->DecideThrow().fails) << row.hit;
        h.Tap();
        h.Frames(20);
        EXPECT_EQ(h.Field("fail", "hit"), (std::vector<std::string>{row.hit}));
        EXPECT_TRUE(h.Lines("stick").empty());
    }
}

TEST(ObjectsOnTarget, ACoinOnTheKnifesPathPaysOneCoinBurstsAndLetsTheKnifeStick) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h, {"TargetController.minRotatingAngle=0", "TargetController.maxRotatingAngle=0"});
    engine::SceneObject& coin = OnRim(h, RunCtl().coinTemplate, kBelow);
    auto pieces = coin.GetComponent<CoinController>()->coinPieces;
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(pieces[0]->Owner().GetTransform().IsChildOf(coin.GetTransform()));  // the copy's own pieces
    engine::Ref<engine::SceneObject> alive(&coin);
    ASSERT_TRUE(h.WaitUntilThrowable());
    EXPECT_FALSE(RunCtl().ThrowableKnife()->DecideThrow().fails);  // the rays do not see a coin
    h.Tap();
    while (alive && h.Lines("stick").empty()) h.Frames(1);
    EXPECT_FALSE(alive);  // gone at the end of the frame it was hit
    EXPECT_EQ(h.Field("coins", "delta"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(VarnelGames::CoinManager::Instance()->Coins(), 1);
    // The chime of a coin hit, and no burst effect: only reward coins have one.
    auto sounds = h.Field("sound", "name");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "\"hitCoin\""), 1);
    EXPECT_TRUE(h.Lines("particle").empty() || h.Field("particle", "kind").back() != "\"coin\"");
    for (auto& piece : pieces) {
        ASSERT_TRUE(piece);
        EXPECT_TRUE(piece->Owner().ActiveSelf());
        EXPECT_EQ(piece->Owner().GetTransform().Parent(), nullptr);
        EXPECT_NEAR(piece->Velocity().Magnitude(), CoinController::kHitPieceImpulse / piece->mass, 0.2f);
    }
    h.Frames(10);
    EXPECT_EQ(h.Field("stick", "knivesLeft"), (std::vector<std::string>{"2"}));  // flew on and stuck
    EXPECT_EQ(h.Lines("coins").size(), 1u);
}

TEST(ObjectsOnTarget, OnlyAFinishColliderDuringPlayCollectsACoin) {
    struct Row {
        bool playing;
        const char* tag;
        bool collected;
    };
    for (Row row : {Row{true, "Finish", true}, Row{false, "Finish", false}, Row{true, "Untagged", false}}) {
        GameHarness h(ThreeKnifeStages());
        h.Start();
        h.Frames(1);
        if (row.playing) {
            h.PressPlay();
            h.Frames(1);
        }
        engine::SceneObject& coin = OnRim(h, RunCtl().coinTemplate, kBelow);
        h.Frames(1);
        engine::SceneObject& knife = Blocker(h, 5.0f);  // away, then into the coin
        knife.SetTag(row.tag);
        h.Frames(1);
        knife.GetTransform().SetPosition(coin.GetTransform().TransformPoint({0.0f, Layout::kCoinLift, 0.0f}));
        engine::Ref<engine::SceneObject> alive(&coin);
        h.Frames(2);
        EXPECT_EQ(!alive, row.collected) << row.playing << row.tag;
        EXPECT_EQ(h.Lines("coins").size(), row.collected ? 1u : 0u) << row.playing << row.tag;
        if (alive) {
            EXPECT_EQ(coin.GetTransform().Parent(), &Target(h).GetTransform());
        }
    }
}

// The end of the stage: each kind leaves with its own impulse and turn. Read at once, before any
// physics step: the velocity is the impulse over the mass, and the turn the angular impulse
// (plus the moment of the push at the target's centre) over the inertia.
TEST(ObjectsOnTarget, AtTheEndOfTheStageEachKindFliesOffWithItsOwnImpulse) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h, {"TargetController.minRotatingAngle=0", "TargetController.maxRotatingAngle=0"});
    engine::SceneObject& knife = OnRim(h, RunCtl().staticKnifeTemplate, 30.0f);
    engine::SceneObject& obstacle = OnRim(h, RunCtl().obstacleTemplate, 150.0f);
    engine::SceneObject& coin = OnRim(h, RunCtl().coinTemplate, 200.0f);
    h.Frames(1);
    const engine::Vector2 c = Target(h).GetTransform().Position().XY();
    auto outward = [&](engine::SceneObject& o) {
        return (o.GetTransform().Position().XY() - c).Normalized();
    };
    const engine::Vector2 knifeOut = outward(knife), obstacleOut = outward(obstacle);
    const engine::Vector2 coinCentre =
        coin.GetTransform().TransformPoint({0.0f, Layout::kCoinLift, 0.0f}).XY();
    RunCtl().FinishState();
    struct Row {
        engine::SceneObject* object;
        engine::Vector2 velocity;  // per unit of mass
        float turn;                // angular impulse about the centre of mass
    };
    const float coinMoment = (c.x - coinCentre.x) * 10.0f;  // (0, 10) pushed at the target's centre
    for (Row row : {Row{&knife, knifeOut * 8.0f, 7.0f}, Row{&obstacle, obstacleOut * 6.0f, 10.0f},
                    Row{&coin, {0.0f, 10.0f}, 3.0f + coinMoment}}) {
        auto* body = row.object->GetComponent<engine::RigidBody2D>();
        EXPECT_EQ(body->GetBodyType(), engine::BodyType::Dynamic) << row.object->Name();
        EXPECT_EQ(row.object->GetTransform().Parent(), nullptr) << row.object->Name();
        EXPECT_NEAR(body->Velocity().x, row.velocity.x / body->mass, 1e-3) << row.object->Name();
        EXPECT_NEAR(body->Velocity().y, row.velocity.y / body->mass, 1e-3) << row.object->Name();
        EXPECT_NEAR(body->AngularVelocity(), row.turn / body->inertia * kDegPerRad, 0.05f)
            << row.object->Name();
    }
    EXPECT_FALSE(knife.GetComponent<engine::BoxCollider2D>()->Enabled());
    EXPECT_FALSE(obstacle.GetComponent<engine::EdgeCollider2D>()->Enabled());
    EXPECT_TRUE(coin.GetComponent<engine::BoxCollider2D>()->Enabled());
    engine::Ref<engine::SceneObject> k(&knife), o(&obstacle), n(&coin);
    h.Frames(119);
    EXPECT_TRUE(k && o);
    h.Frames(2);
    EXPECT_FALSE(k || o);                   // 2 s after the end of the stage
    EXPECT_TRUE(n);                         // a coin stays until the next stage loads
    EXPECT_TRUE(h.Lines("coins").empty());  // and pays nothing
}

TEST(ObjectsOnTarget, ObstaclesShowTheirSlotsPictures) {
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    std::vector<std::string> pictures;
    for (float angle : {90.0f, 112.5f, 135.0f}) {
        auto* r = OnRim(h, RunCtl().obstacleTemplate, angle).GetComponent<engine::SpriteRenderer>();
        pictures.push_back(r->sprite.Name());
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"apple", "stone", "apple"}));
}
