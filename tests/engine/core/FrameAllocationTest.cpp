#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

// Counts the heap allocations made on this thread while a test asks for it. Replacing the
// global operator new is the one way to see every allocation, the standard library's included;
// outside a counted stretch it only forwards to malloc.
namespace {
thread_local bool counting = false;
thread_local long allocations = 0;
}  // namespace

namespace {
void* Allocate(std::size_t size) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
}  // namespace

// Every form that is not over-aligned, so that what one of them allocates another frees.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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
    allocations = 0;
    counting = true;
    for (int i = 0; i < 60; ++i) e.RunFrame(Engine::kFixedDeltaTime);
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(busy.updates, 70);
    EXPECT_EQ(busy.rounds - roundsBefore, 60 + 60 + 60 + 20);  // every phase resumed its task
}
