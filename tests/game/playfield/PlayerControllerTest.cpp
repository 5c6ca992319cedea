/*
 * Checks how the player's state follows the run, by driving a headless game frame by frame and
 * comparing three views of it: the controller's current state, the states announced through its
 * event, and the lines traced by the harness. The event is static, so it is shared by every test
 * in the process and outlives each game. The fixture therefore subscribes its recorder before the
 * game starts and takes it off again when the test ends. Input and run changes show only after a
 * frame has been played, hence the `Frames(1)` after each press.
 */
#include "game/playfield/PlayerController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

#include "game/playfield/BossController.h"

#include "tests/game/playfield/PlayfieldFixture.h"

using VarnelGames::GameState;
using VarnelGames::PlayerController;
using VarnelGames::PlayerState;

namespace {

struct Heard {
    std::vector<PlayerState> states;
    void OnPlayer(PlayerState s) { states.push_back(s); }
};

class PlayerStateTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerController::PlayerStateChanged.Subscribe<&Heard::OnPlayer>(&heard); }
    // Must run before `heard` is destroyed: the static event would otherwise keep a pointer to a
    // dead recorder and call it in a later test.
    void TearDown() override { PlayerController::PlayerStateChanged.Unsubscribe<&Heard::OnPlayer>(&heard); }
    void PressO() { h.Engine().GetInput().Queue({engine::InputEvent::Kind::Key, {}, "o"}); }
    // Looked up on each call, so after a replacement it gives the newer controller.
    PlayerController& Player() { return *PlayerController::Instance(); }

    GameHarness h{ThreeKnifeStages()};
    Heard heard;
};

}  // namespace

TEST_F(PlayerStateTest, StartsOutOfARunThenFollowsPrepareAndPlaying) {
    h.Start();
    // Awake in the scene, before the run controller's first preparation.
    EXPECT_EQ(Player().PlayerState(), PlayerState::Die);
    h.Frames(1);
    EXPECT_EQ(Player().PlayerState(), PlayerState::Prepare);
    h.PressPlay();
    h.Frames(1);
    EXPECT_EQ(Player().PlayerState(), PlayerState::Living);
    EXPECT_EQ(heard.states, (std::vector<PlayerState>{PlayerState::Prepare, PlayerState::Living}));
    EXPECT_EQ(h.Field("player", "state"), (std::vector<std::string>{"\"Prepare\"", "\"Living\""}));
    // A lost run and its Revive, or a finished stage, leave the player as it is.
    RunCtl().Revive();
    // No frame is played after this call, so the checks cover only what it does directly.
    RunCtl().GameOver();
    EXPECT_EQ(Player().PlayerState(), PlayerState::Living);
    EXPECT_EQ(heard.states.size(), 2u);
}

TEST_F(PlayerStateTest, TheOKeyEndsARunInPlayAtOnceAndNothingElse) {
    h.Start();
    h.Frames(1);
    PressO();  // on the home screen: nothing
    h.Frames(1);
    EXPECT_EQ(RunCtl().GameState(), GameState::Prepare);
    EXPECT_EQ(Player().PlayerState(), PlayerState::Prepare);
    h.PressPlay();
    h.Frames(1);
    ASSERT_EQ(RunCtl().KnifeCount(), 3);  // knives left
    PressO();
    h.Frames(1);
    EXPECT_EQ(Player().PlayerState(), PlayerState::Die);
    EXPECT_EQ(RunCtl().GameState(), GameState::GameOver);  // no second chance offered
    auto states = h.Lines("state");
    // The player's death and the end of the run must be traced in the same frame.
    EXPECT_EQ(GameHarness::FieldOf(h.Lines("player").back(), "frame"),
              GameHarness::FieldOf(states.back(), "frame"));
    EXPECT_EQ(h.Field("player", "state").back(), "\"Die\"");
    PressO();  // after the run: nothing more
    h.Frames(1);
    // Prepare, Living and Die: neither the press on the home screen nor the one after the run adds
    // a fourth.
    EXPECT_EQ(heard.states.size(), 3u);
}

TEST_F(PlayerStateTest, ANewerControllerRemovesTheOlderOneAtOnce) {
    h.Start();
    h.Frames(1);
    // Taken before the second controller exists; it turns false once the object is destroyed, so
    // the check never touches freed memory.
    engine::Ref<engine::SceneObject> older(&Player().Owner());
    PlayerController& newer = h.Engine().CreateObject("Player").AddComponent<PlayerController>();
    EXPECT_FALSE(older);
    EXPECT_EQ(PlayerController::Instance(), &newer);
    EXPECT_EQ(newer.PlayerState(), PlayerState::Die);
    h.PressPlay();
    h.Frames(1);
    EXPECT_EQ(newer.PlayerState(), PlayerState::Living);
}

TEST_F(PlayerStateTest, TheEventHasItsNoOpHandlerAndTheBossHasNoBehaviourYet) {
    // The no-op handler and this test's own.
    EXPECT_EQ(PlayerController::PlayerStateChanged.HandlerCount(), 2u);
    h.Start();
    engine::SceneObject& boss = h.Engine().CreateObject("Boss");
    boss.AddComponent<VarnelGames::BossController>();
    h.Frames(2);
    EXPECT_TRUE(boss.IsAlive());
}
