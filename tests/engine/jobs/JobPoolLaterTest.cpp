#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/jobs/JobPool.h"
#include "engine/jobs/JobResult.h"

#include "Gate.h"

using engine::JobPool;
using engine::JobResult;
using Mode = JobPool::Mode;
using std::chrono::nanoseconds;

namespace {
constexpr nanoseconds kNoBudget{0};
constexpr nanoseconds kAllTheTime = nanoseconds::max();
}  // namespace

// An inline pool keeps later jobs until the loop gives them time: none runs as it is handed in,
// and a spent budget still lets one through, so the work always moves on, oldest first.
TEST(JobPoolLater, AnInlinePoolRunsLaterJobsOnlyFromRunLaterOldestFirstAtLeastOneACall) {
    struct Case {
        const char* name;
        nanoseconds budget;
        std::vector<size_t> leftAfterEachCall;
        std::vector<std::string> ranAfterFirstCall;
    };
    const Case cases[] = {
        {"no budget: one a call", kNoBudget, {2, 1, 0, 0}, {"a"}},
        {"all the time: every one", kAllTheTime, {0, 0, 0, 0}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobPool pool(Mode::Inline);
        std::vector<std::string> ran;
        std::vector<JobResult<int>> results;
        for (const char* name : {"a", "b", "c"}) {
            results.push_back(pool.Later([&ran, name] {
                ran.emplace_back(name);
                return static_cast<int>(ran.size());
            }));
        }
        EXPECT_TRUE(ran.empty());
        for (const JobResult<int>& r : results) EXPECT_FALSE(r.Ready());
        std::vector<size_t> left;
        for (int call = 0; call < 4; ++call) {
            left.push_back(pool.RunLater(c.budget));
            if (call == 0) {
                EXPECT_EQ(ran, c.ranAfterFirstCall);
            }
        }
        EXPECT_EQ(left, c.leftAfterEachCall);
        EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
        for (size_t i = 0; i < results.size(); ++i) {
            ASSERT_TRUE(results[i].Ready());
            EXPECT_EQ(results[i].Get(), static_cast<int>(i) + 1);
        }
    }
}

// Someone who needs a result now gets it now: the job runs on the asking thread, once, and the
// loop later finds nothing of it left to do.
TEST(JobPoolLater, AGetRunsAWaitingJobAtOnceAndOnlyOnce) {
    JobPool pool(Mode::Inline);
    int runs = 0;
    std::thread::id ranOn;
    JobResult<std::string> first = pool.Later([&] {
        ++runs;
        ranOn = std::this_thread::get_id();
        return std::string("made");
    });
    JobResult<std::string> second = pool.Later([] { return std::string("second"); });
    JobResult<std::string> copy = first;
    EXPECT_EQ(copy.Get(), "made");
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(first.Ready());
    EXPECT_FALSE(second.Ready());
    EXPECT_EQ(first.Get(), "made");
    // The first's place in the queue is an empty turn; the second is left for the next call.
    EXPECT_EQ(pool.RunLater(kNoBudget), 1u);
    EXPECT_EQ(pool.RunLater(kNoBudget), 0u);
    EXPECT_TRUE(second.Ready());
    EXPECT_EQ(runs, 1);
}

TEST(JobPoolLater, AFailedJobThrowsItsExceptionToEveryGet) {
    for (Mode mode : {Mode::Inline, Mode::Threads}) {
        SCOPED_TRACE(mode == Mode::Inline ? "inline" : "threads");
        JobPool pool(mode, 1);
        JobResult<int> failure = pool.Later([]() -> int { throw std::runtime_error("no sound"); });
        EXPECT_THROW(failure.Get(), std::runtime_error);
        EXPECT_TRUE(failure.Ready());
        EXPECT_THROW(failure.Get(), std::runtime_error);
    }
}

// A threaded pool keeps nothing for the loop: the job goes to a worker, and a Get of a job that
// runs there waits for it rather than running it a second time.
TEST(JobPoolLater, AThreadedPoolRunsLaterJobsOnItsWorkersAndAGetWaitsForARunningOne) {
    JobPool pool(Mode::Threads, 1);
    Gate gate;
    int runs = 0;
    std::thread::id ranOn;
    JobResult<int> result = pool.Later([&] {
        gate.Pass();
        ++runs;
        ranOn = std::this_thread::get_id();
        return 7;
    });
    gate.WaitFor(1);  // begun on the worker, held there
    EXPECT_EQ(pool.RunLater(kAllTheTime), 0u);
    EXPECT_FALSE(result.Ready());
    gate.Open();
    EXPECT_EQ(result.Get(), 7);
    EXPECT_EQ(runs, 1);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

// Whoever waits for the whole pool waits for the later jobs too, those they hand in included,
// and a pool that goes leaves none of them unrun.
TEST(JobPoolLater, DrainAndShutdownRunEveryLaterJobOfAnInlinePool) {
    for (bool shutdown : {false, true}) {
        SCOPED_TRACE(shutdown ? "shutdown" : "drain");
        JobPool pool(Mode::Inline);
        std::vector<int> ran;
        JobResult<int> inner;
        pool.Later([&] {
            ran.push_back(1);
            inner = pool.Later([&] {
                ran.push_back(2);
                return 2;
            });
            return 1;
        });
        if (shutdown) {
            pool.Shutdown();
        } else {
            pool.Drain();
        }
        EXPECT_EQ(ran, (std::vector<int>{1, 2}));
        EXPECT_TRUE(inner.Ready());
        EXPECT_EQ(pool.RunLater(kAllTheTime), 0u);
    }
}

TEST(JobPoolLater, AResultMadeBeforehandIsReadyAndADefaultOneIsNot) {
    EXPECT_FALSE(JobResult<int>().Valid());
    EXPECT_FALSE(JobResult<int>().Ready());
    JobResult<int> given = JobResult<int>::Of(5);
    EXPECT_TRUE(given.Valid());
    EXPECT_TRUE(given.Ready());
    EXPECT_EQ(given.Get(), 5);
}
