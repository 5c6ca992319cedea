#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

std::vector<std::string> calls;

// Logs its Update, and posts from it when asked to, as a platform stand-in's handler would.
class Poster : public Behaviour {
    ENGINE_COMPONENT(Poster)
public:
    bool post = false;
    void Update() override {
        calls.push_back("update " + std::to_string(Engine::Current().FrameCount()));
        if (!post) return;
        post = false;
        Engine::Current().Post([] {
            calls.push_back("posted " + std::to_string(Engine::Current().FrameCount()));
            // Posted from a posted callback: waits for the frame after.
            Engine::Current().Post(
                [] { calls.push_back("again " + std::to_string(Engine::Current().FrameCount())); });
        });
    }
};

TEST(Post, RunsAfterInputOfTheNextFrameBeforeAnyUpdateAndNeverInsideTheCallThatPosts) {
    calls.clear();
    Engine engine;
    engine.RegisterScene("s", [](Engine& e) { e.CreateObject("p").AddComponent<Poster>().post = true; });
    engine.LoadSceneNow("s");
    for (int i = 0; i < 3; ++i) engine.RunFrame(Engine::kFixedDeltaTime);
    EXPECT_EQ(calls, (std::vector<std::string>{"update 0", "posted 1", "update 1", "again 2", "update 2"}));
    EXPECT_EQ(engine.PendingPosts(), 0u);
}

}  // namespace
