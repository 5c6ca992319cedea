#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticEvent.h"

using namespace engine;

namespace {

StaticEvent<int> poked;

// Where a behaviour of the first scene asks for the next one.
enum class AskFrom { Update, FrameTask, EventHandler, OnDestroyAtEndOfFrame };

// What the asking call saw, kept outside the behaviour, which the load destroys.
struct Asked {
    bool returned = false;
    std::string activeAfterCall;
    uint64_t frame = 0;  // the frame that asked, counted from 1
    int handlersAfterTheAsker = 0;
};
Asked asked;

// Asks for "next" with LoadSceneNow, then goes on using itself, as real callers do: a load that
// freed the caller inside the call is a use after free that ASan reports.
class Asker : public Behaviour {
    ENGINE_COMPONENT(Asker)
public:
    AskFrom from = AskFrom::Update;
    bool handles = false;  // subscribed to `poked`; the first handler to run asks
    bool raises = false;   // raises `poked` in its Update

    void OnEnable() override {
        if (handles) poked.Subscribe<&Asker::OnPoked>(this);
    }
    void OnDisable() override {
        if (handles) poked.Unsubscribe<&Asker::OnPoked>(this);
    }
    void Start() override {
        if (from == AskFrom::FrameTask && !handles && !raises) StartTask(AskNextFrame());
    }
    void Update() override {
        if (raises) poked.Raise(1);
        if (handles || raises) return;
        if (from == AskFrom::Update) Ask();
        if (from == AskFrom::OnDestroyAtEndOfFrame) Engine::Current().Destroy(Owner());
    }
    void OnDestroy() override {
        if (from == AskFrom::OnDestroyAtEndOfFrame && !handles && !raises) Ask();
    }

private:
    FrameTask AskNextFrame() {
        co_await NextFrame{};
        Ask();
        co_await NextFrame{};
    }
    void OnPoked(int) {
        if (asked.returned) {
            ++asked.handlersAfterTheAsker;
            return;
        }
        Ask();
    }
    void Ask() {
        Engine& e = Engine::Current();
        bool ok = e.LoadSceneNow("next");
        answer = ok;
        seen = e.ActiveSceneName();
        asked.returned = answer;
        asked.activeAfterCall = seen;
        asked.frame = e.FramesBegun();
    }
    bool answer = false;
    std::string seen;
};

// Asks for two loads in one Update.
class Both : public Behaviour {
    ENGINE_COMPONENT(Both)
public:
    void Update() override {
        Engine::Current().LoadSceneNow("a");
        Engine::Current().LoadScene("b");
    }
};

void BuildFirst(Engine& e, AskFrom from) {
    if (from == AskFrom::EventHandler) {
        e.CreateObject("raiser").AddComponent<Asker>().raises = true;
        for (const char* name : {"asker", "after"}) {
            Asker& a = e.CreateObject(name).AddComponent<Asker>();
            a.from = from;
            a.handles = true;
        }
        return;
    }
    e.CreateObject("asker").AddComponent<Asker>().from = from;
}

}  // namespace

TEST(SceneLoad, LoadSceneNowInsideAFrameWaitsForTheFrameBoundary) {
    for (AskFrom from :
         {AskFrom::Update, AskFrom::FrameTask, AskFrom::EventHandler, AskFrom::OnDestroyAtEndOfFrame}) {
        SCOPED_TRACE(static_cast<int>(from));
        asked = {};
        Engine e;
        e.RegisterScene("first", [from](Engine& en) { BuildFirst(en, from); });
        e.RegisterScene("next", [](Engine& en) { en.CreateObject("marker"); });
        ASSERT_TRUE(e.LoadSceneNow("first"));  // between frames: at once
        ASSERT_EQ(e.ActiveSceneName(), "first");

        for (int i = 0; i < 3 && !asked.returned; ++i) e.RunFrame(Engine::kFixedDeltaTime);
        ASSERT_TRUE(asked.returned);
        EXPECT_EQ(asked.activeAfterCall, "first");  // not inside the call
        EXPECT_EQ(e.ActiveSceneName(), "next");     // at the boundary of the frame that asked
        EXPECT_EQ(e.FrameCount(), asked.frame);
        if (from == AskFrom::EventHandler) {
            EXPECT_EQ(asked.handlersAfterTheAsker, 1);  // the rest of the raise ran on a whole scene
        }
        e.RunFrame(Engine::kFixedDeltaTime);
        EXPECT_EQ(e.ActiveSceneName(), "next");
    }
}

TEST(SceneLoad, AnUnknownSceneIsRefusedAtTheCallAndLeavesThePendingLoadAlone) {
    Engine e;
    int nextBuilds = 0;
    e.RegisterScene("first", [](Engine& en) { en.CreateObject("a"); });
    e.RegisterScene("next", [&](Engine&) { ++nextBuilds; });
    ASSERT_TRUE(e.LoadSceneNow("first"));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(e.LoadSceneNow("Nowhere"));
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("'Nowhere'"), std::string::npos) << message;
    EXPECT_NE(message.find("first, next"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_EQ(e.ActiveSceneName(), "first");

    ASSERT_TRUE(e.LoadScene("next"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(e.LoadScene("Nowhere"));
    EXPECT_FALSE(e.LoadScene(""));
    testing::internal::GetCapturedStderr();
    e.RunFrame(Engine::kFixedDeltaTime);  // the earlier request stands; nothing throws
    EXPECT_EQ(e.ActiveSceneName(), "next");
    EXPECT_EQ(nextBuilds, 1);
}

TEST(SceneLoad, OfTwoRequestsInOneFrameTheLastWins) {
    Engine e;
    std::vector<std::string> built;
    for (const char* name : {"a", "b", "c"}) {
        e.RegisterScene(name, [&built, name](Engine&) { built.push_back(name); });
    }
    ASSERT_TRUE(e.LoadSceneNow("a"));
    built.clear();

    ASSERT_TRUE(e.LoadScene("b"));
    ASSERT_TRUE(e.LoadScene("c"));
    e.RunFrame(Engine::kFixedDeltaTime);
    EXPECT_EQ(built, (std::vector<std::string>{"c"}));
    EXPECT_EQ(e.ActiveSceneName(), "c");

    // Inside a frame LoadSceneNow is one more request of the same kind.
    built.clear();
    e.CreateObject("both").AddComponent<Both>();
    e.RunFrame(Engine::kFixedDeltaTime);
    EXPECT_EQ(built, (std::vector<std::string>{"b"}));
    EXPECT_EQ(e.ActiveSceneName(), "b");
}
