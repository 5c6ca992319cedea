/*
 * Exercises the pool in its two modes: on threads, workers take posted jobs from a queue, and
 * inline, Post runs the job on the calling thread. Jobs write to locals captured by reference, so
 * the tests drain or shut down the pool, or wait for a result, before they check what was written.
 * A Gate keeps workers busy where a test must know how many have begun. The last test forks and
 * checks that the shared pool still works in the child.
 */
#include "engine/jobs/JobPool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/jobs/JobLane.h"

#include "Gate.h"

using engine::JobPool;
using Mode = JobPool::Mode;

namespace {
const char* Name(Mode mode) { return mode == Mode::Inline ? "inline" : "threads"; }
}  // namespace

TEST(JobPool, InlineRunsEachJobOnThePostingThreadBeforePostReturnsThreadsRunThemOnWorkers) {
    for (Mode mode : {Mode::Threads, Mode::Inline}) {
        SCOPED_TRACE(Name(mode));
        JobPool pool(mode, 2);
        std::mutex m;
        std::vector<std::thread::id> ranOn;
        std::vector<size_t> doneAtReturn;
        for (int i = 0; i < 3; ++i) {
            pool.Post([&] {
                std::lock_guard lock(m);
                ranOn.push_back(std::this_thread::get_id());
            });
            // Workers may be pushing while this thread reads the size. On threads the number seen
            // here is a matter of timing, so it is compared only for the inline pool.
            std::lock_guard lock(m);
            doneAtReturn.push_back(ranOn.size());
        }
        pool.Drain();
        ASSERT_EQ(ranOn.size(), 3u);
        const bool here = mode == Mode::Inline;
        // Inline, every id must be this thread's; on threads, none may be.
        for (std::thread::id id : ranOn) EXPECT_EQ(id == std::this_thread::get_id(), here);
        EXPECT_EQ(pool.Inline(), here);
        EXPECT_EQ(pool.Started() == 0, here);
        if (here) {
            EXPECT_EQ(doneAtReturn, (std::vector<size_t>{1, 2, 3}));
        }
    }
}

TEST(JobPool, WorkersAreStartedOnlyWhenAJobFindsNoneFreeAndNoMoreThanTheCount) {
    // Building a pool starts no thread; the first jobs do.
    JobPool idle(Mode::Threads, 3);
    EXPECT_EQ(idle.Started(), 0u);
    JobPool pool(Mode::Threads, 3);
    Gate gate;
    // None of the five can finish while the gate is shut, so a worker that takes one stays busy
    // and the next job finds none free until three are running.
    for (int i = 0; i < 5; ++i) pool.Post([&gate] { gate.Pass(); });
    gate.WaitFor(3);  // the other two wait in the queue: no fourth worker for them
    EXPECT_EQ(pool.Started(), 3u);
    gate.Open();
    pool.Drain();
    EXPECT_EQ(pool.Started(), 3u);
}

TEST(JobPool, DrainWaitsForTheJobsThatJobsPost) {
    for (Mode mode : {Mode::Threads, Mode::Inline}) {
        SCOPED_TRACE(Name(mode));
        JobPool pool(mode, 2);
        std::atomic<int> ran{0};
        // Each job posts the next before it returns, so the pool is never without an unfinished
        // job in between. A Drain that waited only for the jobs known when it was called could
        // return with the count at 1.
        pool.Post([&] {
            ++ran;
            pool.Post([&] {
                ++ran;
                pool.Post([&] { ++ran; });
            });
        });
        pool.Drain();
        EXPECT_EQ(ran.load(), 3);
    }
}

TEST(JobPool, ForEachRunsEveryIndexOnceAndReturnsOnceAllHaveRun) {
    for (Mode mode : {Mode::Threads, Mode::Inline}) {
        // The counts cover an empty batch, a single index and more indices than threads. The 7
        // helpers asked for below are more than the 3 workers there are.
        for (size_t count : {0u, 1u, 2u, 64u}) {
            SCOPED_TRACE(std::string(Name(mode)) + ", " + std::to_string(count));
            JobPool pool(mode, 3);
            // Sized at construction, since atomics can be neither copied nor moved into place.
            std::vector<std::atomic<int>> runs(count);
            std::mutex m;
            std::set<std::thread::id> threads;
            pool.ForEach(count, 7, [&](size_t i) {
                ++runs[i];
                std::lock_guard lock(m);
                threads.insert(std::this_thread::get_id());
            });
            for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
            if (mode == Mode::Inline && count > 0) {
                EXPECT_EQ(threads, (std::set<std::thread::id>{std::this_thread::get_id()}));
            }
            EXPECT_LE(threads.size(), 4u);  // three workers and the caller
            // The pool was declared first and so outlives the locals above; draining here leaves
            // it nothing to run once they are gone.
            pool.Drain();
        }
    }
}

TEST(JobPool, ForEachTakesNoMoreHelpersThanAskedFor) {
    for (size_t helpers : {0u, 1u, 2u}) {
        SCOPED_TRACE(helpers);
        JobPool pool(Mode::Threads, 7);
        std::mutex m;
        std::set<std::thread::id> threads;
        pool.ForEach(200, helpers, [&](size_t) {
            std::lock_guard lock(m);
            threads.insert(std::this_thread::get_id());
        });
        pool.Drain();
        // The extra one is the caller. There is no lower bound, because the caller may get through
        // all 200 indices before a helper arrives.
        EXPECT_LE(threads.size(), helpers + 1);
        EXPECT_LE(pool.Started(), helpers);
    }
}

// The caller takes indices too: a batch never waits for a worker that is busy elsewhere.
TEST(JobPool, ForEachFinishesWhileEveryWorkerIsHeldByOtherWork) {
    JobPool pool(Mode::Threads, 2);
    Gate gate;
    pool.Post([&gate] { gate.Pass(); });
    pool.Post([&gate] { gate.Pass(); });
    gate.WaitFor(2);
    std::vector<std::thread::id> ranOn(10);
    // No lock is needed: each index runs once and writes an element of its own.
    pool.ForEach(ranOn.size(), 2, [&](size_t i) { ranOn[i] = std::this_thread::get_id(); });
    for (std::thread::id id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
    gate.Open();
    pool.Drain();
}

TEST(JobPool, ShutdownRunsWhatWaitsStopsTheWorkersAndLaterJobsRunInline) {
    JobPool pool(Mode::Threads, 2);
    std::atomic<int> ran{0};
    for (int i = 0; i < 100; ++i) pool.Post([&ran] { ++ran; });
    pool.Shutdown();
    EXPECT_EQ(ran.load(), 100);
    EXPECT_EQ(pool.Started(), 0u);
    EXPECT_TRUE(pool.Inline());
    std::thread::id ranOn;
    // A plain variable read without a drain will do, as the job has run on this thread by the time
    // Post returns.
    pool.Post([&ranOn] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    pool.Shutdown();  // twice is once
}

TEST(JobPool, AsyncHandsOverTheResultOrTheException) {
    for (Mode mode : {Mode::Threads, Mode::Inline}) {
        SCOPED_TRACE(Name(mode));
        JobPool pool(mode, 1);
        auto answer = pool.Async([] { return 42; });
        // The return type is spelled out because a body that only throws would make it void. The
        // exception must stay in the result: inline the job runs on this thread, and a throw out
        // of Async itself would fail the test.
        auto failure = pool.Async([]() -> int { throw std::runtime_error("no sound"); });
        EXPECT_EQ(answer.get(), 42);
        EXPECT_THROW(failure.get(), std::runtime_error);
    }
}

// The tests' isolated runs fork the process: the child has none of the shared pool's workers, so
// it must start its own rather than queue its jobs for threads that are not there.
TEST(JobPool, AForkedChildRunsItsJobsOnWorkersOfItsOwn) {
    JobPool& pool = JobPool::Shared();
    const int workers = static_cast<int>(JobPool::DefaultWorkers());
    Gate gate;
    // As many held jobs as workers, so that each job needs a worker of its own and all of them get
    // started.
    for (int i = 0; i < workers; ++i) pool.Post([&gate] { gate.Pass(); });
    gate.WaitFor(workers);  // every worker started, and busy
    gate.Open();
    // A fork copies only the calling thread, so no job may be under way on a worker when it
    // happens.
    pool.Drain();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(10);  // a job that never runs ends the child rather than the test
        std::atomic<int> ran{0};
        {
            engine::JobLane lane(pool, engine::JobLane::Rule::KeepAll);
            lane.Submit([&ran] { ++ran; });
            lane.WaitIdle();
        }
        // The child reports through its exit code: 0 only if the job ran and the pool counts one
        // worker, so those of the parent must no longer be counted. Leaving with _exit skips the
        // exit handlers and buffered output copied from the parent.
        pool.Drain();
        ::_exit(ran.load() == 1 && pool.Started() == 1 ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // If the alarm ends the child, it was killed by a signal and has no exit code, so both
    // conditions are needed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}
