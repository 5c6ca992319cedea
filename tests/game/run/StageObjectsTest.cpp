/*
 * Runs whole stages in a harness and follows the objects put on the target, and the coins of a
 * reward, from frame to frame. A test starts a game on stage records, often edited as text, steps
 * a set number of frames, then compares the scene with the trace lines the game wrote. Objects go
 * on one per frame, the first in the frame that builds the stage; a frame after the last, the
 * target is hidden, and a restarted run begins to play. The frame counts below rest on that
 * timing.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

#include "game/playfield/CoinController.h"
#include "game/scenes/Layout.h"
#include "game/screens/UIManager.h"
#include "game/services/CoinManager.h"

#include "tests/game/playfield/PlayfieldFixture.h"

using VarnelGames::CoinController;
using VarnelGames::CoinManager;
using VarnelGames::GameState;
using VarnelGames::Layout;

namespace {

// The records with `key`'s value (its first line) replaced: "CoinFrequency" is the normal
// record's, "CoinNumber" the far boss's (FinishedState 1000).
std::string With(std::string toml, const std::vector<std::pair<std::string, std::string>>& values) {
    // The search includes the newline before the key, so "CoinNumber" does not match inside
    // "minCoinNumber"; a key has to start its line.
    for (const auto& [key, value] : values) {
        const auto at = toml.find("\n" + key + " = ");
        EXPECT_NE(at, std::string::npos) << key;
        const auto end = toml.find('\n', at + 1);
        toml.replace(at + 1, end - at - 1, key + " = " + value);
    }
    return toml;
}

// Looks at the target's direct children only. The pointers own nothing and hold only while the
// scene keeps the objects, so collect them again after running frames.
std::vector<engine::SceneObject*> ChildrenWith(GameHarness& h, const char* what) {
    std::vector<engine::SceneObject*> out;
    for (engine::Transform* child : Target(h).GetTransform().Children()) {
        if (child->Owner().Name() == what) out.push_back(&child->Owner());
    }
    return out;
}

int Frame(const std::string& line) { return std::stoi(GameHarness::FieldOf(line, "frame")); }

// Starts at the boss whose counts With edits. A boss places exactly the numbers in its record,
// while a normal record draws them, so tests that need fixed counts start here.
const std::string kBoss = "GameManager.testingBossState=1000";

}  // namespace

TEST(StageObjects, SixteenCoinsTakeEverySlotOnePerFrameEachTurnedOutward) {
    GameHarness h(With(UniformStages(3, 90), {{"CoinNumber", "16"}}));
    h.Start({kBoss});
    for (int placed = 1; placed <= 16; ++placed) {
        h.Frames(1);
        EXPECT_EQ(ChildrenWith(h, "Coin").size(), static_cast<size_t>(placed));
        EXPECT_EQ(RunCtl().ListTargetPos().size(), static_cast<size_t>(16 - placed));
    }
    const engine::Vector2 c = Layout::kTargetPosition;
    std::set<int> angles;
    for (engine::SceneObject* coin : ChildrenWith(h, "Coin")) {
        engine::Transform& t = coin->GetTransform();
        const engine::Vector2 out = t.Position().XY() - c;
        EXPECT_NEAR(out.Magnitude(), Layout::kTargetRadius, 1e-4);
        EXPECT_NEAR(engine::Vector2::Dot(t.Up(), out.Normalized()), 1.0f, 1e-5);  // up axis outward
        // Counts slots anticlockwise from the right. Adding 16 before the remainder keeps the
        // number from going negative: straight below is -90 / 22.5 + 16 = 12.
        const int slot =
            static_cast<int>(std::lround(std::atan2(out.y, out.x) * 57.29578f / 22.5f + 16)) % 16;
        angles.insert(slot);
        // Above, below, left, right: exact turns.
        const float expected[] = {270.0f, -1, -1, -1, 0.0f, -1, -1, -1, 90.0f, -1, -1, -1, 180.0f};
        // Only multiples of four are looked up, so the -1 fillers are never compared and the array
        // can end at index 12. The turn is the slot's direction less a quarter turn: slot 8, at
        // 180 degrees, expects 90.
        if (slot % 4 == 0) {
            EXPECT_NEAR(t.EulerAngles().z, expected[slot], 1e-3) << "slot " << slot;
        }
    }
    EXPECT_EQ(angles.size(), 16u);  // no two on one slot
    std::vector<std::string> placed = h.Field("placed", "angle");
    std::set<std::string> distinct(placed.begin(), placed.end());
    EXPECT_EQ(distinct.size(), 16u);
    EXPECT_TRUE(distinct.count("22.5") && distinct.count("0.0") && distinct.count("337.5"));
}

TEST(StageObjects, ABossPlacesItsExactCountsCoinsFirstOnConsecutiveFramesThenHidesTheTarget) {
    GameHarness h(With(UniformStages(3, 90),
                       {{"CoinNumber", "3"}, {"StaticKnifeNumber", "2"}, {"ObstacleNumber", "1"}}));
    h.Start({kBoss});
    h.Frames(6);
    const auto stage = h.Lines("stage").front();
    EXPECT_EQ(GameHarness::FieldOf(stage, "coins"), "3");
    EXPECT_EQ(GameHarness::FieldOf(stage, "staticKnives"), "2");
    EXPECT_EQ(GameHarness::FieldOf(stage, "obstacles"), "1");
    EXPECT_EQ(h.Field("placed", "kind"),
              (std::vector<std::string>{"\"coin\"", "\"coin\"", "\"coin\"", "\"knife\"", "\"knife\"",
                                        "\"obstacle\""}));
    // Object i goes on i frames after the stage line, with no gap between kinds: the obstacle, at
    // index 5, comes five frames after the build.
    const auto placed = h.Lines("placed");
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(Frame(placed[i]), Frame(stage) + static_cast<int>(i));
    auto* sprite = Target(h).GetComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(sprite->Enabled());  // the last one waits a frame before the rim is done
    h.Frames(1);
    EXPECT_FALSE(sprite->Enabled());
    for (auto* r : Target(h).Owner().GetComponentsInChildren<engine::SpriteRenderer>())
        EXPECT_FALSE(r->Enabled());
    EXPECT_EQ(RunCtl().GameState(), GameState::Prepare);  // the first start waits for Play
    EXPECT_EQ(ChildrenWith(h, "StaticKnife").size(), 2u);
    EXPECT_EQ(ChildrenWith(h, "Obstacle").size(), 1u);
    for (auto* k : ChildrenWith(h, "StaticKnife")) EXPECT_TRUE(k->CompareTag("Finish"));
}

TEST(StageObjects, NormalRecordsDrawTheirCountsWithFrequenciesOneAndZero) {
    // Coins always exactly 2; stuck knives never (a chance of 0); obstacles 1 to 3, never 4.
    const std::string stages = With(UniformStages(3, 90), {{"CoinFrequency", "1.0"},
                                                           {"minCoinNumber", "2"},
                                                           {"maxCoinNumber", "3"},
                                                           {"StaticKnifeFrequency", "0.0"},
                                                           {"minStaticKnifeNumber", "1"},
                                                           {"maxStaticKnifeNumber", "3"},
                                                           {"ObstacleFrequency", "1.0"},
                                                           {"minObstacleNumber", "1"},
                                                           {"maxObstacleNumber", "4"}});
    // The upper bound is never drawn: 2 to 3 gives 2 each time, and 1 to 4 gives 1, 2 or 3. The
    // last check needs all three to turn up within twelve seeds, so a change in how random numbers
    // are drawn may call for more.
    std::set<std::string> obstacleCounts;
    for (int seed = 1; seed <= 12; ++seed) {
        GameHarness h(stages, {}, seed);
        h.Start();
        h.Frames(8);
        const auto stage = h.Lines("stage").front();
        EXPECT_EQ(GameHarness::FieldOf(stage, "coins"), "2") << seed;
        EXPECT_EQ(GameHarness::FieldOf(stage, "staticKnives"), "0") << seed;
        const std::string obstacles = GameHarness::FieldOf(stage, "obstacles");
        obstacleCounts.insert(obstacles);
        // The counts of the trace are those placed.
        EXPECT_EQ(ChildrenWith(h, "Coin").size(), 2u) << seed;
        EXPECT_EQ(std::to_string(ChildrenWith(h, "Obstacle").size()), obstacles) << seed;
        // The total leaves no room for a stuck knife.
        EXPECT_EQ(h.Lines("placed").size(), 2 + ChildrenWith(h, "Obstacle").size()) << seed;
    }
    EXPECT_EQ(obstacleCounts, (std::set<std::string>{"1", "2", "3"}));
}

TEST(StageObjects, AfterALossOrAFinishPlayStartsWhenTheLastObjectIsPlacedOrAtOnceWithoutObjects) {
    struct Row {
        int coins;
        int framesToPlay;  // from the stage's build to Playing
    };
    for (Row row : {Row{0, 0}, Row{1, 1}, Row{4, 4}}) {
        GameHarness h(With(UniformStages(3, 90), {{"CoinNumber", std::to_string(row.coins)}}));
        h.Start({kBoss});
        // Lets the first build run to its end, so that after the trace is cleared the first stage
        // line in it is the reloaded one.
        h.Frames(6);
        h.ClearTrace();
        h.FinishAndReload();  // IsRestart from now on
        h.Frames(6);
        const auto stage = h.Lines("stage").front();
        const auto states = h.Lines("state");
        ASSERT_EQ(states.size(), 3u) << row.coins;  // FinishState, Prepare, Playing
        EXPECT_EQ(GameHarness::FieldOf(states[2], "state"), "\"Playing\"");
        // Four coins go on in frames 0 to 3 after the build, and play starts in frame 4.
        EXPECT_EQ(Frame(states[2]) - Frame(stage), row.framesToPlay) << row.coins;
        // A stage without objects is hidden and played within the same call: Playing comes
        // straight after the stage line.
        if (row.coins == 0) {
            EXPECT_EQ(h.Lines("placed").size(), 0u);
        }
    }
}

TEST(StageObjects, WithoutObjectsTheFirstStartHidesTheTargetAtOnce) {
    GameHarness h(UniformStages(3, 90));
    h.Start();
    // One frame is enough, with no object to wait for. Hiding the target does not start play here:
    // unlike a restart, a first start stays in Prepare.
    h.Frames(1);
    EXPECT_FALSE(Target(h).GetComponent<engine::SpriteRenderer>()->Enabled());
    EXPECT_EQ(RunCtl().GameState(), GameState::Prepare);
}

TEST(StageObjects, PlayPressedWhileObjectsArePlacedPlacesTheRestAtOnceAndTurnsThemWithTheTarget) {
    GameHarness h(With(UniformStages(3, 90), {{"CoinNumber", "8"}, {"StaticKnifeNumber", "8"}}));
    h.Start({kBoss});
    h.Frames(2);
    h.PressPlay();  // Play, with 14 objects still to come
    h.Frames(1);
    EXPECT_EQ(h.Lines("placed").size(), 16u);
    EXPECT_TRUE(Target(h).GetComponent<engine::SpriteRenderer>()->Enabled());  // not hidden in play
    // The objects placed after the target began to turn keep the slot spacing on the wood.
    std::vector<engine::Vector2> at;
    for (const char* kind : {"Coin", "StaticKnife"}) {
        for (engine::SceneObject* o : ChildrenWith(h, kind))
            at.push_back(o->GetTransform().LocalPosition().XY());
    }
    ASSERT_EQ(at.size(), 16u);
    // Local positions leave out the target's own turn, so pairs can be compared at whatever angle
    // it has reached. A late object put where its slot was before the turn could land close to a
    // neighbour.
    for (size_t i = 0; i < at.size(); ++i) {
        for (size_t j = i + 1; j < at.size(); ++j) EXPECT_GT(engine::Vector2::Distance(at[i], at[j]), 0.7f);
    }
}

TEST(StageObjects, ARewardShowerPaysOneCoinPerFrameAlongTheBottomEdge) {
    GameHarness h(UniformStages(3, 90));
    h.Start();
    h.Frames(1);
    RunCtl().GameOver();
    h.Frames(70);
    auto* ui = VarnelGames::UIManager::Instance();
    EXPECT_TRUE(ui->gameOverUI->ActiveSelf());
    h.ClearTrace();
    const int start = static_cast<int>(h.Engine().FrameCount());
    RunCtl().CreateCoinsForReward(50, 0.2f);
    EXPECT_FALSE(ui->gameOverUI->ActiveSelf());  // the panel steps aside at once
    engine::Camera* camera = engine::Camera::Main();
    const float left = camera->ViewportToWorldPoint({0.4f, 0.0f, 0.0f}).x;
    const float right = camera->ViewportToWorldPoint({0.9f, 0.0f, 0.0f}).x;
    const float bottom = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f}).y;
    std::set<const CoinController*> seen;
    // Each starts at the opposite end, so the first coin within the range replaces both, and one
    // outside it still fails a check on left or right.
    float lowest = right, highest = left;
    for (int i = 0; i < 80; ++i) {
        h.Frames(1);
        for (const auto& o : h.Engine().ActiveScene().Objects()) {
            auto* coin = o->IsAlive() ? o->GetComponent<CoinController>() : nullptr;
            // The insert succeeds only when a coin is first met, so its position is read in the
            // frame it appears, before its flight carries it off the bottom edge.
            if (!coin || !seen.insert(coin).second) continue;
            const engine::Vector3 p = coin->GetTransform().Position();
            EXPECT_FLOAT_EQ(p.y, bottom);
            lowest = std::min(lowest, p.x);
            highest = std::max(highest, p.x);
        }
        // Coins are paid as they appear, not as they burst, so the balance matches the number seen
        // after every frame.
        EXPECT_EQ(CoinManager::Instance()->Coins(), static_cast<int32_t>(seen.size()));
    }
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_GE(lowest, left);
    EXPECT_LE(highest, right);
    EXPECT_GT(highest - lowest, (right - left) * 0.5f);  // spread along the edge, not stacked
    const auto paid = h.Lines("coins");
    ASSERT_EQ(paid.size(), 50u);
    // At 60 frames a second 0.2 s is 12 frames; the fifty coins then take frames 12 to 61, within
    // the 80 run above.
    EXPECT_EQ(Frame(paid.front()) - start, 12);  // 0.2 s
    for (size_t i = 1; i < paid.size(); ++i) EXPECT_EQ(Frame(paid[i]), Frame(paid[i - 1]) + 1);
    EXPECT_EQ(GameHarness::FieldOf(paid.back(), "balance"), "50");
    h.Frames(110);  // three seconds after the shower began
    EXPECT_TRUE(ui->gameOverUI->ActiveSelf());
}

TEST(StageObjects, ARewardCoinBurstsAtTheTopOfItsFlightAndIgnoresTheEndOfAStage) {
    GameHarness h(UniformStages(3, 90));
    StartPlaying(h);
    RunCtl().CreateCoinsForReward(1, 0.0f);
    h.Frames(1);
    CoinController* coin = nullptr;
    for (const auto& o : h.Engine().ActiveScene().Objects()) {
        if (auto* c = o->IsAlive() ? o->GetComponent<CoinController>() : nullptr) coin = c;
    }
    ASSERT_NE(coin, nullptr);
    auto* body = coin->GetComponent<engine::RigidBody2D>();
    const float v0 = body->Velocity().y;
    // The speed is impulse over mass. One frame of gravity, 9.81 / 60 or about 0.16, may already
    // be off it, hence the slack of 0.2 at the lower bound and none at the upper.
    EXPECT_GE(v0, CoinController::kRewardMinImpulse / body->mass - 0.2f);
    EXPECT_LE(v0, CoinController::kRewardMaxImpulse / body->mass);
    RunCtl().FinishState();  // no target under it: it flies on, unpushed
    EXPECT_FLOAT_EQ(body->Velocity().y, v0);
    // Turns false once the coin is destroyed, which a plain pointer could not tell. The pieces are
    // copied too, because the coin's own list goes with it.
    engine::Ref<engine::SceneObject> alive(&coin->Owner());
    std::vector<engine::Ref<engine::RigidBody2D>> pieces = coin->coinPieces;
    int frames = 1;
    // The count starts at 1 for the frame run before the speed was read. The limit of 600 ends the
    // loop if the coin never bursts; a speed of 9.81 should take about 61 frames.
    while (alive && frames < 600) {
        h.Frames(1);
        ++frames;
    }
    // It rose for v0 / g seconds, then burst in the first frame it no longer rose.
    EXPECT_NEAR(frames, v0 / 9.81f * 60.0f + 1.0f, 1.5f);
    for (auto& piece : pieces) EXPECT_TRUE(piece && piece->Owner().ActiveSelf());
    // It bursts with its chime and the coin burst effect, in that frame.
    ASSERT_FALSE(h.Lines("particle").empty());
    EXPECT_EQ(h.Field("particle", "kind").back(), "\"coin\"");
    EXPECT_EQ(h.Field("sound", "name").back(), "\"hitCoin\"");
    EXPECT_EQ(GameHarness::FieldOf(h.Lines("particle").back(), "frame"),
              GameHarness::FieldOf(h.Lines("sound").back(), "frame"));
}
