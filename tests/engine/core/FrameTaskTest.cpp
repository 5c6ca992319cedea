/*
 * Checks when waiting coroutines resume and when they are dropped. The tasks write tagged entries
 * to one shared log, many with the frame number at which they resumed, and the tests compare that
 * log with the expected order. Starting a task runs it up to its first wait; after that only
 * running frames moves it on. The fixture gives each of its tests a fresh engine with one Tasker
 * and clears the log first.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"

using namespace engine;

namespace {

std::vector<std::string> taskLog;

// Each coroutine takes its tag by value, so the text lives in the coroutine's own frame and
// outlasts the caller's temporary across the waits.
class Tasker : public Behaviour {
    ENGINE_COMPONENT(Tasker)
public:
    void Update() override { taskLog.push_back("Update"); }

    FrameTask WaitSeconds(float s, std::string tag) {
        taskLog.push_back(tag + ":begin");
        co_await Seconds{s};
        taskLog.push_back(tag + ":end@" + std::to_string(Engine::Current().FrameCount()));
    }
    FrameTask WaitFrames(int n, std::string tag) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            taskLog.push_back(tag + "@" + std::to_string(Engine::Current().FrameCount()));
        }
    }
    FrameTask WaitEnd(std::string tag) {
        co_await EndOfFrame{};
        taskLog.push_back(tag + ":end-of-frame");
    }
    FrameTask WaitPhysics(std::string tag) {
        co_await NextPhysicsStep{};
        taskLog.push_back(tag + ":physics");
    }
    // After the destruction the body still runs on to its next wait, so it may write to the log
    // but must not touch its object or the behaviour any more.
    FrameTask DestroySelfThenWait() {
        co_await NextFrame{};
        Engine::Current().DestroyNow(Owner());
        taskLog.push_back("after-destroy");
        co_await NextFrame{};
        taskLog.push_back("never");
    }
};

// Starts a zero wait on its neighbour from inside its own Update, once asked to.
class ZeroWaitStarter : public Behaviour {
    ENGINE_COMPONENT(ZeroWaitStarter)
public:
    Tasker* tasker = nullptr;
    bool start = false;
    void Update() override {
        // The flag is cleared as it is read, so one request starts one wait and not one in every
        // later Update.
        if (std::exchange(start, false)) tasker->StartTask(tasker->WaitSeconds(0.0f, "z"));
    }
};

class Tasks : public ::testing::Test {
protected:
    void SetUp() override { taskLog.clear(); }
    void Frame() { engine.RunFrame(Engine::kFixedDeltaTime); }
    // Must stay declared before the Tasker reference below, whose initializer uses it: members are
    // initialized in the order of their declaration.
    Engine engine;
    Tasker& tasker = engine.CreateObject("t").AddComponent<Tasker>();
};

}  // namespace

TEST_F(Tasks, StartRunsSynchronouslyToTheFirstWait) {
    tasker.StartTask(tasker.WaitSeconds(1.0f, "a"));
    EXPECT_EQ(taskLog, (std::vector<std::string>{"a:begin"}));
}

TEST(TaskWaits, SecondsResumeInTheFirstFrameThatReachesTheWait) {
    struct Row {
        float seconds;
        uint64_t frame;
    };
    // Started before frame 0 (time 0): frame N starts at N/60 s; a wait of 0 is due in the next
    // frame to begin, frame 0.
    for (Row row : {Row{0.0f, 0}, Row{0.5f, 30}, Row{1.0f, 60}, Row{0.01f, 1}, Row{0.02f, 2}}) {
        // There is no fixture here to clear the log, and each row needs an engine whose clock
        // starts at 0.
        taskLog.clear();
        Engine local;
        Tasker& t = local.CreateObject("t").AddComponent<Tasker>();
        t.StartTask(t.WaitSeconds(row.seconds, "s"));
        // The longest wait, 1.0 s, ends in frame 60, which is the 61st to run, so 70 frames cover
        // every row. Waits that fall between frames round up: 0.02 s is 1.2 frames and ends in
        // frame 2.
        for (int i = 0; i < 70; ++i) local.RunFrame(Engine::kFixedDeltaTime);
        auto it = std::find_if(taskLog.begin(), taskLog.end(),
                               [](const std::string& s) { return s.rfind("s:end", 0) == 0; });
        ASSERT_NE(it, taskLog.end()) << row.seconds;
        EXPECT_EQ(*it, "s:end@" + std::to_string(row.frame)) << row.seconds;
    }
}

// Started inside a frame, from an Update, before that frame's tasks take their turn: a wait of 0
// is already due by the clock there, so only the frame guard keeps it for the next frame.
TEST_F(Tasks, ZeroWaitNeverResumesInTheSameFrame) {
    // Added after the Tasker on the same object, so in each frame the Tasker's Update is logged
    // before the wait is started.
    ZeroWaitStarter& starter = tasker.Owner().AddComponent<ZeroWaitStarter>();
    starter.tasker = &tasker;
    Frame();  // both have started
    taskLog.clear();
    starter.start = true;
    Frame();
    Frame();
    // The flag is set after frame 0, so frame 1 logs the begin and frame 2 the end.
    EXPECT_EQ(taskLog, (std::vector<std::string>{"Update", "z:begin", "Update", "z:end@2"}));
}

TEST_F(Tasks, FrameOrderUpdateThenTasksThenEndOfFrame) {
    tasker.StartTask(tasker.WaitEnd("e"));
    tasker.StartTask(tasker.WaitFrames(1, "n"));
    tasker.StartTask(tasker.WaitPhysics("p"));
    Frame();
    // The tasks were started in the opposite order, so it is the phase each waits for, and not the
    // order of starting, that decides here.
    EXPECT_EQ(taskLog, (std::vector<std::string>{"p:physics", "Update", "n@0", "e:end-of-frame"}));
}

TEST_F(Tasks, DueTasksResumeInStartOrder) {
    // Both kinds of wait come due in frame 6: 0.1 s is six frames of 1/60 s, and seven waits of
    // one frame resume in frames 0 to 6. The frame wait is started between the two timed ones, so
    // grouping the tasks by kind would break the expected order.
    tasker.StartTask(tasker.WaitSeconds(0.1f, "first"));
    tasker.StartTask(tasker.WaitFrames(7, "second"));  // frames 0 to 6
    tasker.StartTask(tasker.WaitSeconds(0.1f, "third"));
    for (int i = 0; i < 7; ++i) Frame();
    std::vector<std::string> at6;
    for (auto& s : taskLog) {
        if (s.find("@6") != std::string::npos) at6.push_back(s);
    }
    EXPECT_EQ(at6, (std::vector<std::string>{"first:end@6", "second@6", "third:end@6"}));
}

TEST_F(Tasks, DestroyingTheObjectKillsTasksMidWait) {
    Ref<SceneObject> o(&tasker.Owner());
    tasker.StartTask(tasker.WaitSeconds(0.5f, "w"));
    EXPECT_EQ(tasker.RunningTaskCount(), 1);
    Frame();
    // The Tasker dies with its object, so the fixture's reference to it must not be used from here
    // on.
    engine.DestroyNow(*o);
    for (int i = 0; i < 60; ++i) Frame();
    // Left alive, the wait of 0.5 s would have ended in frame 30, well within the frames run
    // above.
    EXPECT_EQ(std::count(taskLog.begin(), taskLog.end(), "w:end@30"), 0);
    EXPECT_EQ(engine.Scheduler().ParkedCount(), 0u);
}

TEST_F(Tasks, ATaskThatDestroysItsOwnObjectStopsAtItsNextWait) {
    tasker.StartTask(tasker.DestroySelfThenWait());
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(std::count(taskLog.begin(), taskLog.end(), "after-destroy"), 1);
    EXPECT_EQ(std::count(taskLog.begin(), taskLog.end(), "never"), 0);
}

TEST_F(Tasks, FinishedTasksAreForgotten) {
    tasker.StartTask(tasker.WaitFrames(2, "f"));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(tasker.RunningTaskCount(), 0);
}
