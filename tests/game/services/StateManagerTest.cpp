/*
 * Checks how the current stage number, the stored record and the new-best flag move together as
 * stages are added or reset. The fixture loads a scene holding one StateManager, then subscribes a
 * listener that writes down both events in the order they come, so a test can compare the numbers
 * and the sequence of calls. The record sits in the preferences under HIGHESTSTATE, which the
 * tests also read and set directly.
 */
#include "game/services/StateManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include "support/GameHarness.h"

using VarnelGames::StateManager;

namespace {

struct Listener {
    std::vector<std::string> heard;
    bool bestSeenDuringHighest = false;
    void OnState(int32_t v) { heard.push_back("state:" + std::to_string(v)); }
    void OnHighest(int32_t v) {
        heard.push_back("highest:" + std::to_string(v));
        // Read while the event is still being raised, which shows whether the flag is set before
        // or after the handlers run.
        bestSeenDuringHighest = StateManager::Instance()->HasNewBestState();
    }
};

class StageProgress : public ::testing::Test {
protected:
    void SetUp() override {
        h.Prefs().DeleteAll();
        // A bare scene with the service alone: nothing else moves the numbers.
        h.Engine().RegisterScene("Bare",
                                 [](engine::Engine& e) { e.CreateObject("s").AddComponent<StateManager>(); });
        h.Engine().LoadSceneNow("Bare");
        h.Frames(1);
        // Subscribed after the first frame, so anything raised while the scene starts up is not in
        // heard.
        StateManager::StateUpdated.Subscribe<&Listener::OnState>(&listener);
        StateManager::HighestStateUpdated.Subscribe<&Listener::OnHighest>(&listener);
    }
    // The events belong to the class and outlast the fixture; a subscription left behind would
    // call into a destroyed listener.
    void TearDown() override {
        StateManager::StateUpdated.Unsubscribe<&Listener::OnState>(&listener);
        StateManager::HighestStateUpdated.Unsubscribe<&Listener::OnHighest>(&listener);
    }
    GameHarness h;
    Listener listener;
    StateManager& s() { return *StateManager::Instance(); }
};

}  // namespace

TEST_F(StageProgress, FirstStageIsANewBest) {
    s().AddState(1);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"state:1", "highest:1"}));
    EXPECT_FALSE(listener.bestSeenDuringHighest);  // set only after the handlers return
    EXPECT_TRUE(s().HasNewBestState());
    EXPECT_EQ(h.Prefs().GetInt("HIGHESTSTATE", 0), 1);
}

TEST_F(StageProgress, ReachingOrMissingTheRecord) {
    // Written after the service has started: the rows pass only if the service takes notice of the
    // stored 5.
    h.Prefs().SetInt("HIGHESTSTATE", 5);
    s().ResetState();
    struct Row {
        int add;
        int current;
        bool newBest;
        int stored;
    };
    // From 0: +5 equals the record, +0 stays, +1 beats it, then a lower UpdateHighState changes nothing.
    for (Row row : {Row{5, 5, false, 5}, Row{0, 5, false, 5}, Row{1, 6, true, 6}}) {
        s().AddState(row.add);
        EXPECT_EQ(s().CurrentState(), row.current);
        EXPECT_EQ(s().HasNewBestState(), row.newBest) << row.add;
        EXPECT_EQ(h.Prefs().GetInt("HIGHESTSTATE", 0), row.stored);
    }
    // Adding 0 still raises the state event, while equalling the record raises no highest event.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"state:5", "state:5", "state:6", "highest:6"}));
    s().UpdateHighState(6);
    s().UpdateHighState(2);
    EXPECT_EQ(s().HighestState(), 6);
    EXPECT_EQ(listener.heard.size(), 4u);
}

TEST_F(StageProgress, ResetRaisesNothingAndKeepsTheRecord) {
    s().AddState(3);
    listener.heard.clear();
    s().ResetState();
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(s().CurrentState(), 0);
    EXPECT_FALSE(s().HasNewBestState());
    EXPECT_EQ(s().HighestState(), 3);
}

TEST_F(StageProgress, ADuplicateRemovesItselfAndTheFirstKeepsItsNumbers) {
    s().AddState(4);
    StateManager* first = StateManager::Instance();
    h.Engine().LoadScene("Bare");
    h.Frames(2);
    EXPECT_EQ(StateManager::Instance(), first);
    EXPECT_EQ(first->CurrentState(), 4);
    EXPECT_EQ(h.Engine().FindFirst<StateManager>(), first);
}
