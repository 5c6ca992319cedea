/*
 * Checks that a lane runs its jobs one at a time and in order over a pool that could run several
 * at once, under both rules for jobs that wait. The jobs record their runs in locals captured by
 * reference, so on threads a test calls WaitIdle, or destroys the lane, before it trusts the
 * record. Where the result depends on which jobs are waiting, a Gate holds the first one while the
 * others queue up behind it.
 */
#include "engine/jobs/JobLane.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/jobs/JobPool.h"

#include "Gate.h"

using engine::JobLane;
using engine::JobPool;
using Mode = JobPool::Mode;
using Rule = JobLane::Rule;

TEST(JobLane, KeepAllRunsEveryJobInTheOrderGivenAndNeverTwoAtOnce) {
    for (Mode mode : {Mode::Threads, Mode::Inline}) {
        SCOPED_TRACE(mode == Mode::Inline ? "inline" : "threads");
        JobPool pool(mode, 4);
        JobLane lane(pool, Rule::KeepAll);
        std::atomic<int> inside{0};
        std::atomic<bool> overlapped{false};
        std::mutex m;
        std::vector<int> order;
        constexpr int kJobs = 200;
        for (int i = 0; i < kJobs; ++i) {
            lane.Submit([&, i] {
                // The count passes 1 only if a second job enters before the first has left. The
                // mutex below covers just the vector: held over the whole body, it would itself
                // keep the jobs apart and hide an overlap.
                if (++inside > 1) overlapped = true;
                {
                    std::lock_guard lock(m);
                    order.push_back(i);
                }
                --inside;
            });
        }
        lane.WaitIdle();
        EXPECT_TRUE(lane.Idle());
        EXPECT_FALSE(overlapped.load());
        ASSERT_EQ(order.size(), static_cast<size_t>(kJobs));
        for (int i = 0; i < kJobs; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    }
}

// The first job is held while the others are handed in, so which of them wait is certain.
TEST(JobLane, EachRuleRunsWhatItKeepsOfTheJobsThatWaited) {
    struct Row {
        Rule rule;
        std::vector<int> ran;
    };
    // Job 1 is already running when the others arrive. Under NewestReplacesWaiting 3 takes the
    // place of 2, then 4 that of 3, which leaves 1 and 4.
    for (const Row& row : {Row{Rule::KeepAll, {1, 2, 3, 4}}, Row{Rule::NewestReplacesWaiting, {1, 4}}}) {
        SCOPED_TRACE(row.rule == Rule::KeepAll ? "keep all" : "newest replaces waiting");
        JobPool pool(Mode::Threads, 2);
        JobLane lane(pool, row.rule);
        Gate gate;
        std::mutex m;
        std::vector<int> ran;
        auto job = [&](int n) {
            // The number is copied because the parameter is gone once this returns; the other
            // captures belong to the test body.
            return [&, n] {
                if (n == 1) gate.Pass();
                std::lock_guard lock(m);
                ran.push_back(n);
            };
        };
        lane.Submit(job(1));
        // Until job 1 has begun it counts as waiting too, and a later job could replace it.
        gate.WaitFor(1);
        EXPECT_FALSE(lane.Idle());
        for (int n : {2, 3, 4}) lane.Submit(job(n));
        gate.Open();
        lane.WaitIdle();
        EXPECT_EQ(ran, row.ran);
    }
}

// Inline, nothing ever waits: under either rule every job has run when Submit returns.
TEST(JobLane, OnAnInlinePoolEveryJobRunsBeforeSubmitReturns) {
    for (Rule rule : {Rule::KeepAll, Rule::NewestReplacesWaiting}) {
        JobPool pool(Mode::Inline);
        JobLane lane(pool, rule);
        std::vector<int> ran;
        for (int n : {1, 2, 3}) {
            lane.Submit([&ran, n] { ran.push_back(n); });
            EXPECT_EQ(ran.back(), n);
        }
        EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(lane.Idle());
    }
}

TEST(JobLane, ALaneGoesOnlyOnceTheJobsHandedToItHaveRun) {
    JobPool pool(Mode::Threads, 2);
    std::atomic<int> ran{0};
    {
        auto lane = std::make_unique<JobLane>(pool, Rule::KeepAll);
        Gate gate;
        lane->Submit([&] {
            gate.Pass();
            ++ran;
        });
        for (int i = 0; i < 20; ++i) lane->Submit([&ran] { ++ran; });
        gate.WaitFor(1);
        gate.Open();
        // The gate must be open by now, or the lane would wait here for a job that cannot finish.
        // The count is the held job plus the 20 behind it.
        lane.reset();
        EXPECT_EQ(ran.load(), 21);
    }
}
