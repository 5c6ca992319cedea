#include "app/RunDriver.h"

#include <gtest/gtest.h>

// A run of S seconds plays the frames that start before S: frame k starts at k / 60 s.
TEST(RunDriver, ASecondsLimitCountsTheFramesThatStartBeforeIt) {
    struct Row {
        double seconds;
        uint64_t frames;
    };
    for (const Row& row : {Row{0.5, 30}, Row{0.1, 6}, Row{1.0 / 60.0, 1}, Row{0.0001, 1}, Row{1.0 / 3.0, 20},
                           Row{5.0, 300}, Row{280000.0, 16800000}, Row{1e9, 60000000000ULL}}) {
        EXPECT_EQ(whirlwood::RunDriver::FramesBefore(row.seconds), row.frames) << row.seconds;
    }
}
