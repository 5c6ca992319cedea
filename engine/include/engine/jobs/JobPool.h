#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/jobs/JobResult.h"

namespace engine {

// The engine's one way to do work off the main thread: a few worker threads taking the jobs
// posted to the pool, oldest first. Clients use it three ways: a JobLane (one job of theirs at a
// time, in order, under the lane's queue rule), ForEach (a batch spread over the workers and the
// calling thread, which returns once all of it has run) and Async (one job whose result is
// fetched later).
//
// Workers are started when a job finds none free, up to the pool's count, so a process that
// never hands anything over starts no thread. A job must not throw, and must not wait for the
// pool (Drain) from a worker.
//
// Inline mode runs every job on the posting thread before Post returns: that is the platform
// without threads (a browser without shared memory). A threaded pool that cannot start its first
// worker runs inline too, and so does a pool after Shutdown. The clients' results are the same
// either way; only who does the work, and when, differs.
//
// A job that may wait (Later) is posted as any other on a threaded pool. An inline pool keeps it
// in its queue of later jobs instead, which the main loop works through a few at a time between
// frames (RunLater), so that long work such as the sounds' synthesis never holds up a frame
// whole; a Get of its result runs it at once.
class JobPool {
public:
    enum class Mode : uint8_t { Threads, Inline };
    // A scene's rasters gain little beyond eight threads (seven workers and the caller).
    static constexpr unsigned kMostWorkers = 7;

    explicit JobPool(Mode mode = Mode::Threads, unsigned workers = DefaultWorkers());
    // Shutdown().
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    // The process's pool, threaded, which the engine's clients use unless given another. The
    // app shuts it down once, as main() ends. A forked child starts workers of its own for it,
    // and never runs the jobs the parent had queued.
    static JobPool& Shared();
    // The machine's cores but one (the main thread's), at least one, at most kMostWorkers.
    static unsigned DefaultWorkers();

    // True while jobs run on the posting thread.
    bool Inline() const;
    // Worker threads started so far.
    unsigned Started() const;

    // Runs `job` on a worker, or here and now when inline.
    void Post(std::function<void()> job);
    // Runs body(0) .. body(count - 1), each once, on the calling thread and at most `helpers`
    // workers; returns once every one has run. The caller takes indices too, so a batch finishes
    // even while every worker is busy with something else.
    void ForEach(size_t count, size_t helpers, const std::function<void(size_t)>& body);
    // `fn` run as a job; its result (or its exception) in the future.
    template <class Fn>
    std::future<std::invoke_result_t<Fn>> Async(Fn fn) {
        auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Fn>()>>(std::move(fn));
        auto result = task->get_future();
        Post([task] { (*task)(); });
        return result;
    }
    // `fn` as a job that may wait for the frames to come (see above).
    template <class Fn>
    JobResult<std::invoke_result_t<Fn>> Later(Fn fn) {
        JobResult<std::invoke_result_t<Fn>> result(std::function<std::invoke_result_t<Fn>()>(std::move(fn)));
        PostLater(result.Runner());
        return result;
    }
    // Runs the waiting later jobs on the calling thread, oldest first, until `budget` is spent:
    // at least one while any waits, none begun once the budget is gone. Returns how many still
    // wait. A threaded pool keeps none.
    size_t RunLater(std::chrono::nanoseconds budget);
    // Blocks until every job posted so far, and every job they posted, has run; on an inline
    // pool the later jobs run here.
    void Drain();
    // Drains, then stops the workers; later jobs run inline. Idempotent.
    void Shutdown();

private:
    void PostLater(std::function<void()> job);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
