/*
 * Checks a clock that gives a millisecond tick count, UTC wall time in microseconds and the local
 * offset from UTC, either from the machine or simulated. A simulated clock starts from a given
 * tick and moment and moves when SetGameTime is called; AdvanceWallClock shifts its wall time
 * alone. The offset depends on the process-wide TZ variable, so tests that need a zone hold a
 * guard object which restores the old value. The parser for ISO 8601 text is checked against known
 * moments and against text it must refuse.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

using engine::Clock;

namespace {

constexpr int64_t second = 1'000'000;
constexpr int64_t newYear2025Noon = 1735732800 * second;  // 2025-01-01T12:00:00Z

// Sets TZ for one test and puts the previous value back afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // Copied into a string, since the pointer from getenv may no longer hold after setenv
            // changes the variable.
            previous = old;
        }
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ value; the destructor does the same after
        // restoring it.
        tzset();
    }
    ~TimeZone() {
        if (previous) {
            setenv("TZ", previous->c_str(), 1);
        } else {
            // A variable that was not set must be removed again, because an empty TZ is not the
            // same as none.
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore the variable a second time, perhaps while another zone is in use.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> previous;
};

}  // namespace

TEST(Clock, SimulatedTickCountIsStartTickPlusWholeGameMilliseconds) {
    struct Case {
        int32_t startTick;
        double gameSeconds;
        int32_t expected;
    };
    // Parts of a millisecond are dropped: 1/60 s is 16.67 ms, so 1234 becomes 1250, and 0.9 ms
    // adds nothing. In the last case 2 whole ms take INT32_MAX first to INT32_MIN and then to
    // INT32_MIN + 1.
    for (const Case c : {
             Case{1234, 0.0, 1234}, Case{1234, 0.0009, 1234}, Case{1234, 1.0 / 60.0, 1250},
             Case{1, 2.5, 2501}, Case{-500, 0.25, -250},
             Case{INT32_MAX, 0.0025, INT32_MIN + 1},  // wraps like a phone's tick count
         }) {
        SCOPED_TRACE(::testing::Message() << c.startTick << " + " << c.gameSeconds << " s");
        Clock clock = Clock::Simulated(c.startTick, newYear2025Noon);
        clock.SetGameTime(c.gameSeconds);
        EXPECT_EQ(clock.TickCount(), c.expected);
    }
}

TEST(Clock, SimulatedWallClockAdvancesWithGameTimeOnly) {
    Clock clock = Clock::Simulated(1, newYear2025Noon);
    EXPECT_TRUE(clock.IsSimulated());
    EXPECT_EQ(clock.UtcNowMicros(), newYear2025Noon);
    EXPECT_EQ(clock.UtcNowMicros(), newYear2025Noon);  // reading does not move it
    clock.SetGameTime(90.5);
    EXPECT_EQ(clock.UtcNowMicros(), newYear2025Noon + 90'500'000);
    // Game time is a total, not a step: the 90.5 s set before is replaced, and the result is
    // exactly one day after the start.
    clock.SetGameTime(86400.0);
    EXPECT_EQ(clock.UtcNowMicros(), newYear2025Noon + 86400 * second);
}

TEST(Clock, RealClockReadsTheMachineClocks) {
    const Clock clock = Clock::Real();
    EXPECT_FALSE(clock.IsSimulated());
    const auto system = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Same unit and epoch as the system clock (a loose bound: this is no timing test).
    EXPECT_LT(std::llabs(clock.UtcNowMicros() - system), 60 * second);
    // The real tick count runs from a recent moment, so it is not negative and still under a
    // minute here.
    EXPECT_GE(clock.TickCount(), 0);
    EXPECT_LT(clock.TickCount(), 60'000);
}

TEST(Clock, UtcOffsetFollowsTheProcessTimeZoneAndDaylightSaving) {
    const int64_t winter = newYear2025Noon;
    const int64_t summer = *Clock::ParseIso8601("2025-07-01T12:00:00Z");
    struct Case {
        const char* zone;
        int32_t winterOffset, summerOffset;
    };
    // POSIX rule strings: they need no time zone database on the machine.
    for (const Case c :
         {Case{"UTC0", 0, 0}, Case{"IST-5:30", 19800, 19800}, Case{"CET-1CEST,M3.5.0,M10.5.0/3", 3600, 7200},
          Case{"EST5EDT,M3.2.0,M11.1.0", -18000, -14400}}) {
        // POSIX strings count the offset westward, so the sign is reversed: IST-5:30 lies ahead of
        // UTC by 5 * 3600 + 30 * 60 = 19800 seconds. M3.5.0 means the last Sunday of March.
        SCOPED_TRACE(c.zone);
        // Lives for one pass of the loop, so the old zone is back before the next case sets its
        // own.
        const TimeZone zone(c.zone);
        // The very moment the zone before was last asked about: the answer is this zone's.
        EXPECT_EQ(Clock::LocalUtcOffsetSeconds(summer), c.summerOffset);
        EXPECT_EQ(Clock::LocalUtcOffsetSeconds(winter), c.winterOffset);
        // Asking for summer again after winter shows that an earlier answer is not reused for a
        // different moment.
        EXPECT_EQ(Clock::LocalUtcOffsetSeconds(summer), c.summerOffset);
        // The simulated clock asks about its own moment, not the machine's.
        Clock clock = Clock::Simulated(1, summer);
        EXPECT_EQ(clock.LocalUtcOffsetSeconds(), c.summerOffset);
    }
}

TEST(Clock, ParsesIso8601MomentsToUtcMicroseconds) {
    struct Case {
        const char* text;
        int64_t expected;
    };
    // The zone is subtracted to reach UTC: 17:30 at +0530 is 12:00Z. Digits past the sixth decimal
    // are cut, not rounded, so .1234567 gives 123456 microseconds. Moments before 1970 come out
    // negative.
    for (const Case c : {
             Case{"2025-01-01T12:00:00Z", newYear2025Noon},
             Case{"2025-01-01T14:00:00+02:00", newYear2025Noon},
             Case{"2025-01-01T07:00:00-05:00", newYear2025Noon},
             Case{"2025-01-01T17:30:00+0530", newYear2025Noon},
             Case{"2025-01-01T12:00:00.25Z", newYear2025Noon + 250'000},
             Case{"2025-01-01T12:00:00.1234567Z", newYear2025Noon + 123'456},
             Case{"1970-01-01T00:00:00Z", 0},
             Case{"1969-12-31T23:59:59Z", -second},
             Case{"1900-01-01T00:00:00Z", -2208988800LL * second},
             Case{"2024-02-29T00:00:00Z", 1709164800LL * second},
             Case{"2000-03-01T00:00:00Z", 951868800LL * second},
             Case{"2038-01-19T03:14:08Z", 2147483648LL * second},
         }) {
        SCOPED_TRACE(c.text);
        const auto parsed = Clock::ParseIso8601(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
    }
}

TEST(Clock, RejectsMalformedOrImpossibleIso8601Text) {
    // Each text breaks one rule, such as a missing zone, a field with too few digits, a value out
    // of range or characters left over at the end. The parser must give nothing rather than carry
    // over, as 24:00 into the next day.
    for (const char* text : {
             "",
             "2025-01-01",
             "2025-01-01T12:00:00",  // no zone: a different moment in every time zone
             "2025-01-01 12:00:00Z",
             "2025-1-01T12:00:00Z",
             "x025-01-01T12:00:00Z",
             "2025-13-01T12:00:00Z",
             "2025-00-01T12:00:00Z",
             "2025-02-29T12:00:00Z",  // not a leap year
             "2100-02-29T12:00:00Z",  // nor is 2100
             "2025-04-31T12:00:00Z",
             "2025-01-01T24:00:00Z",
             "2025-01-01T12:60:00Z",
             "2025-01-01T12:00:60Z",
             "2025-01-01T12:00:00.Z",
             "2025-01-01T12:00:00+2:00",
             "2025-01-01T12:00:00+24:00",
             "2025-01-01T12:00:00+02:60",
             "2025-01-01T12:00:00Zjunk",
             "2025-01-01T12:00:00Z ",
         }) {
        EXPECT_FALSE(Clock::ParseIso8601(text).has_value()) << '"' << text << '"';
    }
}

TEST(Clock, TheSimulatedWallClockCanJumpWithoutPlayingTheFramesBetween) {
    const TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    constexpr int64_t day = 86400 * second;
    Clock clock = Clock::Simulated(1234, newYear2025Noon);
    clock.SetGameTime(2.0);
    ASSERT_EQ(clock.LocalUtcOffsetSeconds(), 3600);

    // January to June 2025 have 31 + 28 + 31 + 30 + 31 + 30 = 181 days.
    clock.AdvanceWallClock(181 * day);  // to 2025-07-01, summer time
    EXPECT_EQ(clock.UtcNowMicros(), newYear2025Noon + 2 * second + 181 * day);
    EXPECT_EQ(clock.LocalUtcOffsetSeconds(), 7200);
    EXPECT_EQ(clock.TickCount(), 1234 + 2000);  // no frame was played
    EXPECT_EQ(clock.GameTime(), 2.0);

    // The total rises from 2.0 to 3.5 s while the jump of 181 days is kept.
    clock.SetGameTime(3.5);  // game time still moves it
    EXPECT_EQ(clock.UtcNowMicros(), newYear2025Noon + 3'500'000 + 181 * day);

    clock.AdvanceWallClock(-200 * day);  // a player sets the clock back, past the start
    // The jumps add up: 181 - 200 leaves 19 days before the start, plus the 3.5 s of game time.
    EXPECT_EQ(clock.UtcNowMicros(), newYear2025Noon + 3'500'000 - 19 * day);
    EXPECT_EQ(clock.LocalUtcOffsetSeconds(), 3600);
    EXPECT_EQ(clock.TickCount(), 1234 + 3500);

    // Far jumps stop at the ends of the range instead of wrapping round.
    clock.AdvanceWallClock(INT64_MAX);
    clock.AdvanceWallClock(INT64_MAX);
    EXPECT_EQ(clock.UtcNowMicros(), INT64_MAX);
    clock.AdvanceWallClock(INT64_MIN);
    clock.AdvanceWallClock(INT64_MIN);
    // The 3.5 s of game time still count on top of the low end, while at the high end the sum
    // stops at INT64_MAX.
    EXPECT_EQ(clock.UtcNowMicros(), INT64_MIN + 3'500'000);
}

TEST(Clock, TheRealWallClockIsNotMoved) {
    Clock clock = Clock::Real();
    // A year is far more than the minute allowed below, so a clock that did move would be noticed.
    clock.AdvanceWallClock(365LL * 86400 * second);
    const auto system = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    EXPECT_LT(std::llabs(clock.UtcNowMicros() - system), 60 * second);
}
