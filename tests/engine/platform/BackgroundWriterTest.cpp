/*
 * Checks how a BackgroundWriter hands snapshots to its write function and reports back, with a
 * lambda standing in for the storage. Submit passes bytes with a version, the lambda notes what it
 * was given, and TakeResults tells which versions were written or refused. One test holds the
 * first write open to see what happens to those that wait, one relies on the destructor, and one
 * uses a pool that runs its work inline.
 */
#include "engine/platform/BackgroundWriter.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/jobs/JobPool.h"

using engine::BackgroundWriter;

// The first write is held until the test lets it go, so what happens meanwhile is certain.
TEST(BackgroundWriter, ANewerSnapshotReplacesOneThatStillWaits) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    bool firstStarted = false;
    std::vector<std::string> written;
    BackgroundWriter writer([&](const std::string& bytes, std::string& reason) {
        std::unique_lock lock(m);
        // True for the first write only, as the line is noted further down. Waiting on cv gives m
        // back, so the test can go on meanwhile.
        if (written.empty()) {
            firstStarted = true;
            cv.notify_all();
            cv.wait(lock, [&] { return release; });
        }
        // Noted even when refused: the list holds attempts, not successes.
        written.push_back(bytes);
        if (bytes == "refused") reason = "no room";
        return bytes != "refused";
    });
    writer.Submit("one", 1);
    {
        // Without this wait "one" might itself still be waiting and be replaced by "two".
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return firstStarted; });
    }
    writer.Submit("two", 2);      // waits behind "one" ...
    writer.Submit("refused", 3);  // ... and is replaced by the newest
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    writer.WaitIdle();
    EXPECT_EQ(written, (std::vector<std::string>{"one", "refused"}));
    auto results = writer.TakeResults();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].version, 1u);
    EXPECT_TRUE(results[0].written);
    EXPECT_EQ(results[1].version, 3u);
    EXPECT_FALSE(results[1].written);
    EXPECT_EQ(results[1].reason, "no room");
    EXPECT_TRUE(writer.TakeResults().empty());
}

TEST(BackgroundWriter, WhatWaitsIsWrittenBeforeTheWriterGoes) {
    // Declared outside the block, since the destructor still writes to it.
    std::vector<std::string> written;
    {
        BackgroundWriter writer([&](const std::string& bytes, std::string&) {
            written.push_back(bytes);
            return true;
        });
        writer.Submit("last words", 1);
    }
    EXPECT_EQ(written, (std::vector<std::string>{"last words"}));
}

// A platform without threads: each snapshot is written before Submit returns, none replaced.
TEST(BackgroundWriter, OnAPoolWithoutThreadsEachSnapshotIsWrittenBeforeSubmitReturns) {
    engine::JobPool pool(engine::JobPool::Mode::Inline);
    std::vector<std::string> written;
    BackgroundWriter writer(
        [&](const std::string& bytes, std::string&) {
            written.push_back(bytes);
            return true;
        },
        pool);
    for (uint64_t version : {1u, 2u}) {
        writer.Submit("snapshot " + std::to_string(version), version);
        // Checked with no WaitIdle in between, so the write must have happened inside Submit.
        EXPECT_EQ(written.size(), version);
    }
    auto results = writer.TakeResults();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].version, 2u);
    EXPECT_TRUE(results[1].written);
    EXPECT_EQ(written, (std::vector<std::string>{"snapshot 1", "snapshot 2"}));
}
