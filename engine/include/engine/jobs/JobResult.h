#pragma once
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace engine {

class JobPool;

// The result of a job handed to JobPool::Later: asked without waiting (Ready), or fetched
// (Get). A Get of a job that has not begun runs it there and then, on the caller's thread, so a
// pool that keeps its later jobs for the frames to come never keeps a caller waiting for a frame
// that cannot come while it waits. Copies share the one job and its result.
template <class T>
class JobResult {
public:
    // No job: not Valid.
    JobResult() = default;
    // A result there from the start, with no job to run.
    static JobResult Of(T value) {
        JobResult result;
        result.state_ = std::make_shared<State>();
        result.state_->value.emplace(std::move(value));
        result.state_->finished = true;
        return result;
    }

    bool Valid() const { return state_ != nullptr; }
    // The job has run to its end (or its exception). False without a job.
    bool Ready() const {
        if (!state_) return false;
        std::lock_guard lock(state_->mutex);
        return state_->finished;
    }
    // The job's result once it has run: run here if it has not begun, waited for if it is running
    // elsewhere. The job's exception is thrown again, to every caller. Only on a Valid result.
    const T& Get() const {
        State& s = *state_;
        s.Run();
        std::unique_lock lock(s.mutex);
        s.done.wait(lock, [&s] { return s.finished; });
        if (s.error) std::rethrow_exception(s.error);
        return *s.value;
    }

private:
    friend class JobPool;

    struct State {
        std::mutex mutex;
        std::condition_variable done;
        std::function<T()> job;  // empty once begun
        std::optional<T> value;
        std::exception_ptr error;
        bool finished = false;

        // Whoever comes first runs the job; the other finds it taken and leaves.
        void Run() {
            std::function<T()> taken;
            {
                std::lock_guard lock(mutex);
                if (!job) return;
                taken = std::move(job);
                job = nullptr;
            }
            std::optional<T> made;
            std::exception_ptr failed;
            try {
                made.emplace(taken());
            } catch (...) {
                failed = std::current_exception();
            }
            taken = nullptr;  // what it holds goes before the result counts as there
            std::lock_guard lock(mutex);
            value = std::move(made);
            error = failed;
            finished = true;
            done.notify_all();
        }
    };

    explicit JobResult(std::function<T()> job) : state_(std::make_shared<State>()) {
        state_->job = std::move(job);
    }
    // The job as the pool runs it: a no-op once a Get has taken it.
    std::function<void()> Runner() const {
        return [state = state_] { state->Run(); };
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine
