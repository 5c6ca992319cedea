#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;

// What a parked frame task waits for.
enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, NextPhysicsStep };

// Book-keeping of one running frame task, shared by its owner and the scheduler so that either
// side can see the other has let go.
struct TaskState : std::enable_shared_from_this<TaskState> {
    std::coroutine_handle<> handle;
    Behaviour* owner = nullptr;
    uint64_t order = 0;  // start order: tasks due together resume in this order
    WaitKind wait = WaitKind::None;
    double wakeTime = 0.0;     // game time that a Seconds wait must reach
    uint64_t parkedFrame = 0;  // frames begun when the wait began
    uint64_t parkedPhysicsStep = 0;
    bool running = false;    // inside resume(): destruction has to wait until it suspends
    bool cancelled = false;  // its owner is gone; never resume again
};

// A routine that runs across frames: returned by a member function of a behaviour and started
// with Behaviour::StartTask. Parameters are taken by value, never by reference, since the
// caller's frame is long gone when the task resumes.
class FrameTask {
public:
    struct promise_type {
        TaskState* state = nullptr;
        FrameTask get_return_object() {
            return FrameTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    FrameTask() = default;
    explicit FrameTask(Handle h) : handle_(h) {}
    FrameTask(FrameTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    FrameTask& operator=(FrameTask&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
void Park(TaskState& state, WaitKind kind, double seconds);
}

// co_await Seconds{s}: resumes in the first frame whose game time has advanced by s since the
// wait began; a wait of 0 resumes in the next frame, never in the same one.
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const {
        detail::Park(*h.promise().state, WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes in the task phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const {
        detail::Park(*h.promise().state, WaitKind::NextFrame, 0.0);
    }
    void await_resume() const noexcept {}
};

// co_await EndOfFrame{}: resumes once the current frame has been drawn (screen capture time).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const {
        detail::Park(*h.promise().state, WaitKind::EndOfFrame, 0.0);
    }
    void await_resume() const noexcept {}
};

// co_await NextPhysicsStep{}: resumes right after the next fixed physics step has run.
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const {
        detail::Park(*h.promise().state, WaitKind::NextPhysicsStep, 0.0);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
