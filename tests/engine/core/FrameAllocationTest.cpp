/*
 * Checks that an engine in steady state runs frames without touching the heap. Two objects each
 * carry a behaviour with four endless coroutines, one for each kind of wait, and a third object
 * sits in the queue of delayed destructions. Ten frames warm the engine up, then allocations are
 * counted over sixty more, and the round counter shows that the tasks really ran meanwhile.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include "support/HeapAllocations.h"

using namespace engine;

namespace {

// Keeps a task parked in every phase of the frame, round after round.
class Busy : public Behaviour {
    ENGINE_COMPONENT(Busy)
public:
    int updates = 0;
    int rounds = 0;
    void Start() override {
        StartTask(EveryFrame());
        StartTask(EverySeconds());
        StartTask(EveryFrameEnd());
        StartTask(EveryPhysicsStep());
    }
    void Update() override { ++updates; }

private:
    FrameTask EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            ++rounds;
        }
    }
    FrameTask EverySeconds() {
        for (;;) {
            co_await Seconds{0.05f};
            ++rounds;
        }
    }
    FrameTask EveryFrameEnd() {
        for (;;) {
            co_await EndOfFrame{};
            ++rounds;
        }
    }
    FrameTask EveryPhysicsStep() {
        for (;;) {
            co_await NextPhysicsStep{};
            ++rounds;
        }
    }
};

}  // namespace

TEST(FrameAllocation, ASteadyFrameAllocatesNothing) {
    Engine e;
    SceneObject& a = e.CreateObject("a");
    Busy& busy = a.AddComponent<Busy>();
    e.CreateObject("b").AddComponent<Busy>();
    e.Destroy(e.CreateObject("later"), 100.0f);  // a delayed destruction that is not due yet
    for (int i = 0; i < 10; ++i) e.RunFrame(Engine::kFixedDeltaTime);  // buffers reach their size

    int roundsBefore = busy.rounds;
    heap_allocations::Start();
    for (int i = 0; i < 60; ++i) e.RunFrame(Engine::kFixedDeltaTime);
    EXPECT_EQ(heap_allocations::Stop(), 0);
    EXPECT_EQ(busy.updates, 70);
    // Three of the tasks resume once a frame, 60 rounds each; a wait of 0.05 s spans three frames
    // of 1/60 s, so that task adds 60 / 3 = 20.
    EXPECT_EQ(busy.rounds - roundsBefore, 60 + 60 + 60 + 20);  // every phase resumed its task
}
