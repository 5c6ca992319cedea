#include "game/run/GameManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include "game/services/StateManager.h"

#include "support/GameHarness.h"

using VarnelGames::GameManager;
using VarnelGames::GameState;
using VarnelGames::StateManager;

namespace {

// "5" for normal stage 5, "3b" for the boss fought after stage 3.
std::string LastStage(const GameHarness& h) {
    auto lines = h.Lines("stage");
    if (lines.empty()) return "none";
    const std::string& l = lines.back();
    return GameHarness::FieldOf(l, "number") + (GameHarness::FieldOf(l, "boss") == "true" ? "b" : "");
}

struct Step {
    char action;  // F: finish the stage and reload, L: lose the run and reload
    const char* stage;
    int bossSaved;
};

void Play(GameHarness& h, const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.action == 'F') h.FinishAndReload();
        if (s.action == 'L') h.LoseAndReload();
        EXPECT_EQ(LastStage(h), s.stage) << "step " << i;
        EXPECT_EQ(h.Prefs().GetInt("BOSS_SAVED_STATE", 0), s.bossSaved) << "step " << i;
    }
}

}  // namespace

TEST(RunController, FirstStartSetsTheBossSavePointAndBuildsStageOne) {
    GameHarness h;
    h.Start();
    h.Frames(1);
    EXPECT_EQ(h.Prefs().GetInt("BOSS_SAVED_STATE", 0), 3);
    EXPECT_EQ(StateManager::Instance()->CurrentState(), 1);
    EXPECT_EQ(LastStage(h), "1");
    EXPECT_EQ(h.Field("stage", "knives"), (std::vector<std::string>{"5"}));
    // The first start waits on the home screen: no run starts by itself.
    EXPECT_EQ(h.Field("state", "state"), (std::vector<std::string>{"\"Prepare\""}));
}

TEST(RunController, StageOrderWithSavePointsAndBosses) {
    GameHarness h;
    h.Start();
    h.Frames(1);
    Play(h, {
                {'-', "1", 3},
                {'F', "2", 3},
                {'F', "3", 3},   // 2 is a save point
                {'F', "3b", 3},  // the boss after 3, still numbered 3
                {'F', "4", 6},   // beaten: the next boss is the one after 6
                {'L', "2", 6},   // a loss resumes at the save point, not after it
                {'F', "3", 6},
                {'F', "4", 6},  // the beaten boss does not come back
                {'F', "5", 6},
                {'F', "6", 6},  // 5 is a save point
                {'F', "6b", 6},
                {'F', "7", -6},  // the last boss is beaten: play goes on with normal stages
                {'F', "8", -6},
                {'L', "5", -6},
                {'F', "6", -6},
                {'F', "7", -6},  // and the last boss never comes back either
            });
    EXPECT_EQ(h.Prefs().GetInt("STATE_SAVED_POINT", 1), 5);
}

TEST(RunController, LosingOnABossBringsItBackAfterItsStageIsFinishedAgain) {
    GameHarness h;
    h.Start();
    h.Frames(1);
    Play(h, {{'F', "2", 3}, {'F', "3", 3}, {'F', "3b", 3}, {'L', "2", 3}, {'F', "3", 3}, {'F', "3b", 3}});
}

TEST(RunController, AnAppRestartResumesAtTheSavePoint) {
    auto folder =
        std::filesystem::temp_directory_path() / ("whirlwood-restart-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        GameHarness first(GameHarness::kSmallStages, folder);
        first.Start();
        first.Frames(1);
        Play(first, {{'F', "2", 3}, {'F', "3", 3}, {'F', "3b", 3}, {'F', "4", 6}});
    }  // quitting saves the preferences
    GameHarness second(GameHarness::kSmallStages, folder);
    second.Start();
    second.Frames(1);
    EXPECT_EQ(LastStage(second), "2");
    EXPECT_EQ(StateManager::Instance()->HighestState(), 4);
    EXPECT_EQ(second.Prefs().GetInt("BOSS_SAVED_STATE", 0), 6);
    std::filesystem::remove_all(folder);
}

TEST(RunController, BossLastWonBeforeNewBossesWereAddedLeadsToTheNewOne) {
    GameHarness h;
    h.Prefs().SetInt("BOSS_SAVED_STATE", -3);  // beat the boss after 3 when it was the last one
    h.Start();
    h.Frames(1);
    EXPECT_EQ(h.Prefs().GetInt("BOSS_SAVED_STATE", 0), 6);
}

TEST(RunController, ASavePointNamingAMissingBossPlaysTheNormalStage) {
    GameHarness h;
    h.Prefs().SetInt("BOSS_SAVED_STATE", 4);  // no boss record carries 4
    h.Prefs().SetInt("STATE_SAVED_POINT", 4);
    h.Start();
    h.Frames(1);
    EXPECT_EQ(LastStage(h), "4");
    h.FinishAndReload();
    EXPECT_EQ(LastStage(h), "5");
}

TEST(RunController, RecordRangesIncludeTheLowerEndAndTheEarlierRecordWins) {
    struct Row {
        int stage;
        const char* knives;
    };
    for (Row row : {Row{1, "5"}, Row{9, "5"}, Row{10, "7"}, Row{250, "7"}}) {
        GameHarness h;
        h.Start({"GameManager.testingNormalState=" + std::to_string(row.stage)});
        h.Frames(1);
        EXPECT_EQ(h.Field("stage", "knives"), (std::vector<std::string>{row.knives})) << row.stage;
    }
}

TEST(RunController, TestOverrides) {
    {
        GameHarness h;  // a test stage: every load resets and builds it; no save point is written
        h.Start({"GameManager.testingNormalState=5"});
        h.Frames(1);
        h.FinishAndReload();
        h.FinishAndReload();
        EXPECT_EQ(h.Field("stage", "number"), (std::vector<std::string>{"5", "5", "5"}));
        EXPECT_FALSE(h.Prefs().HasKey("STATE_SAVED_POINT"));
    }
    {
        GameHarness h;  // a test boss: the counter is untouched, beating it moves no save point
        h.Start({"GameManager.testingBossState=6"});
        h.Frames(1);
        h.FinishAndReload();
        h.FinishAndReload();
        EXPECT_EQ(h.Field("stage", "bossName"),
                  (std::vector<std::string>{"\"Boss Six\"", "\"Boss Six\"", "\"Boss Six\""}));
        EXPECT_EQ(StateManager::Instance()->CurrentState(), 0);
        EXPECT_EQ(h.Prefs().GetInt("BOSS_SAVED_STATE", 0), 3);
    }
}

TEST(RunState, AnnouncementsAndTheRestartFlag) {
    GameHarness h;
    h.Start();
    h.Frames(1);
    GameManager* run = GameManager::Instance();
    EXPECT_FALSE(GameManager::IsRestart());
    run->LoadScene("Gameplay", 0.0f);  // a reload that neither loses nor finishes
    h.Frames(2);
    EXPECT_FALSE(GameManager::IsRestart());
    EXPECT_EQ(h.Field("state", "state"), (std::vector<std::string>{"\"Prepare\"", "\"Prepare\""}));

    h.ClearTrace();
    run = GameManager::Instance();
    run->PlayingGame();
    run->PlayingGame();  // the same state again: no announcement
    run->GameOver();
    StateManager::Instance()->AddState(4);
    run->GameOver();  // announces nothing, but resets the counter again
    EXPECT_EQ(h.Field("state", "state"), (std::vector<std::string>{"\"Playing\"", "\"GameOver\""}));
    EXPECT_EQ(StateManager::Instance()->CurrentState(), 0);
    EXPECT_TRUE(GameManager::IsRestart());

    // Once a run is lost, every load starts play by itself.
    h.ClearTrace();
    run->LoadScene("Gameplay", 0.0f);
    h.Frames(2);
    EXPECT_EQ(h.Field("state", "state"), (std::vector<std::string>{"\"Prepare\"", "\"Playing\""}));
    EXPECT_TRUE(GameManager::IsRestart());
}

TEST(RunState, ContinuingARevivedRunGivesTheKnifeBack) {
    GameHarness h;
    h.Start();
    h.Frames(1);
    GameManager* run = GameManager::Instance();
    run->PlayingGame();
    run->Revive();
    int before = run->KnifeCount();
    h.ClearTrace();
    run->SetContinueGame();
    EXPECT_EQ(run->KnifeCount(), before + 1);
    EXPECT_TRUE(run->IsRevived());
    EXPECT_EQ(h.Field("state", "state"), (std::vector<std::string>{"\"Playing\""}));
}

TEST(RunState, SceneLoadWaitsForTheFrameBoundary) {
    GameHarness h;
    h.Start();
    h.Frames(1);
    GameManager* first = GameManager::Instance();
    first->LoadScene("Gameplay", 0.0f);
    EXPECT_EQ(GameManager::Instance(), first);
    h.Frames(1);  // the load's wait ends in this frame; the load happens at its end
    EXPECT_NE(GameManager::Instance(), first);
    EXPECT_EQ(h.Lines("scene").size(), 2u);
}

TEST(RunState, TheNewestControllerWins) {
    GameHarness h;
    h.Start();
    h.Frames(1);
    GameManager* first = GameManager::Instance();
    engine::Ref<engine::SceneObject> firstObject(&first->Owner());
    GameManager& second = h.Engine().CreateObject("second").AddComponent<GameManager>();
    EXPECT_FALSE(firstObject);
    EXPECT_EQ(GameManager::Instance(), &second);
    h.Engine().DestroyNow(second.Owner());
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

// A save point the records cannot play would build no stage at all (and, with the target
// choosing its turn from an empty list, abort the game at every start): it falls back to the
// latest save point of the records not beyond it, else stage 1, and says so once.
TEST(RunController, AStoredSavePointTheRecordsCannotPlayFallsBack) {
    struct Row {
        int32_t stored;
        const char* stage;
        bool said;
    };
    for (const Row& row : {Row{0, "1", true}, Row{-5, "1", true}, Row{2147483647, "5", true},
                           Row{-2147483647 - 1, "1", true}, Row{3, "3", false}}) {
        GameHarness h;
        h.Prefs().SetInt("STATE_SAVED_POINT", row.stored);
        testing::internal::CaptureStderr();
        h.Start();
        h.Frames(1);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(LastStage(h), row.stage) << row.stored;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), row.said ? 1 : 0) << row.stored << ": " << err;
        // Play starts and the target turns.
        h.PressPlay();
        h.Frames(60);
        EXPECT_EQ(GameManager::Instance()->GameState(), GameState::Playing) << row.stored;
        h.FinishAndReload();
        EXPECT_NE(LastStage(h), "none") << row.stored;
    }
}

// A boss renumbered or removed since its number was stored: the bosses come back, from the first
// one after the stage the player is at, for the rest of the run.
TEST(RunController, ABossSavePointNoRecordCarriesMovesToTheNextBoss) {
    {
        GameHarness h;
        h.Prefs().SetInt("BOSS_SAVED_STATE", 4);
        h.Start();
        h.Frames(1);
        Play(h, {
                    {'-', "1", 3},
                    {'F', "2", 3},
                    {'F', "3", 3},
                    {'F', "3b", 3},
                    {'F', "4", 6},
                    {'F', "5", 6},
                    {'F', "6", 6},
                    {'F', "6b", 6},
                    {'F', "7", -6},
                });
    }
    for (int32_t stored : {4, -4, -2147483647 - 1}) {
        // Resuming at save point 5: the boss after 3 is behind, the one after 6 is next.
        GameHarness h;
        h.Prefs().SetInt("BOSS_SAVED_STATE", stored);
        h.Prefs().SetInt("STATE_SAVED_POINT", 5);
        h.Start();
        h.Frames(1);
        Play(h, {
                    {'-', "5", 6},
                    {'F', "6", 6},
                    {'F', "6b", 6},
                    {'F', "7", -6},
                    {'L', "5", -6},
                });
    }
}

// The last boss beaten (stored negated) when only the boss after 3 existed; bosses after 6 and 9
// came with an update since. The next boss is the first new one the player can still reach:
// after the stage play resumes at, and after the boss already beaten.
TEST(RunController, BossesAddedAfterTheLastOneBeatenFollowFromThePlayersStage) {
    std::string stages = GameHarness::kSmallStages;
    stages.replace(stages.find("saved_states = [2, 5]"), 21, "saved_states = [2, 5, 7]");
    stages += R"(
[[boss]]
BossSprite = "boss_c"
BossName = "Boss Nine"
FinishedState = 9
KnifeNumber = 9
MinRotatingSpeed = 140
MaxRotatingSpeed = 141
CoinNumber = 0
StaticKnifeNumber = 0
ObstacleNumber = 0
LerpTypes = ["Liner"]
)";
    struct Row {
        int32_t savePoint;
        std::vector<Step> steps;
    };
    const std::vector<Row> rows = {
        // Past the boss after 6: it can never be met, the one after 9 is next.
        {7, {{'-', "7", 9}, {'F', "8", 9}, {'F', "9", 9}, {'F', "9b", 9}, {'F', "10", -9}}},
        // Just before the boss after 6: it is met, and the one after 9 follows.
        {5,
         {{'-', "5", 6},
          {'F', "6", 6},
          {'F', "6b", 6},
          {'F', "7", 9},
          {'F', "8", 9},
          {'F', "9", 9},
          {'F', "9b", 9}}},
        // Behind the beaten boss: it does not come back.
        {2, {{'-', "2", 6}, {'F', "3", 6}, {'F', "4", 6}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("save point " + std::to_string(row.savePoint));
        GameHarness h(stages);
        h.Prefs().SetInt("BOSS_SAVED_STATE", -3);
        h.Prefs().SetInt("STATE_SAVED_POINT", row.savePoint);
        h.Start();
        h.Frames(1);
        Play(h, row.steps);
    }
}
