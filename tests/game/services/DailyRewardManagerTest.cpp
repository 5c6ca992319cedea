/*
 * Checks the timed gift: when it is due, how long the wait is, and how large the gift comes out.
 * ResetNextRewardTime stores the next moment as text in the preferences, and CanRewardNow and
 * TimeUntilNextReward compare it with the harness's simulated wall clock, which the tests move by
 * hand. The moment is kept in UTC but the wait is measured on the local clock, so several tests
 * also change the process's time zone. The last tests draw gifts and look at their sizes.
 */
#include "game/services/DailyRewardManager.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Clock.h"

#include "game/scenes/GameSetup.h"
#include "game/services/RewardTimeCodec.h"

#include "support/GameHarness.h"
#include "support/StageToml.h"

using VarnelGames::DailyRewardManager;
using VarnelGames::RewardTicks;
using VarnelGames::RewardTimeCodec;
using namespace std::chrono_literals;

namespace {

constexpr int64_t kMicrosPerHour = 3'600'000'000;
constexpr const char* kKey = DailyRewardManager::NextRewardTimePPK;

// Sets TZ for one test and puts the previous value back afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // Copied into a string of its own, since the pointer from getenv may no longer hold the
        // old value once setenv has run.
        if (const char* old = std::getenv("TZ")) previous = old;
        Set(zone);
    }
    ~TimeZone() {
        if (previous) {
            Set(previous->c_str());
        } else {
            // With no TZ before, it is removed again rather than set empty, because an empty TZ is
            // not the same to the C library as none.
            unsetenv("TZ");
            tzset();
        }
    }
    // A copy would put the old zone back a second time, at a moment of its own choosing.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    // tzset makes the C library take up the new TZ. Being static, this can change the zone in the
    // middle of a test, and the guard still restores the one from before it.
    static void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> previous;
};

class DailyGift : public ::testing::Test {
protected:
    void Begin(const std::vector<std::string>& overrides = {}) {
        h.Start(overrides);
        h.Frames(1);
    }
    DailyRewardManager& Gift() { return *DailyRewardManager::Instance(); }
    // Moves the simulated wall clock to a moment, without playing the frames in between.
    void SetClock(const char* iso) {
        // The step is the target less the present time, so it can also go backwards. The text must
        // be a valid moment, as the parsed result is used unchecked.
        h.Clock().AdvanceWallClock(*engine::Clock::ParseIso8601(iso) - h.Clock().UtcNowMicros());
    }
    // A tick is 100 ns, so a microsecond is ten of them; the constant moves the count from the
    // Unix epoch to the calendar's own start.
    int64_t NowUtcTicks() { return h.Clock().UtcNowMicros() * 10 + RewardTimeCodec::kUnixEpochTick; }

    GameHarness h{UniformStages(3, 90)};
};

}  // namespace

TEST_F(DailyGift, OnAFirstStartTheGiftIsDueAtOnce) {
    Begin();
    EXPECT_TRUE(Gift().CanRewardNow());
    EXPECT_EQ(Gift().TimeUntilNextReward(), RewardTicks::zero());
    EXPECT_FALSE(h.Prefs().HasKey(kKey));
}

TEST_F(DailyGift, ATakenGiftComesBackSixHoursLaterToTheTick) {
    TimeZone zone("America/New_York");
    Begin();
    size_t saves = h.Lines("save").size();
    Gift().ResetNextRewardTime();
    // Stored in UTC and saved at once.
    EXPECT_EQ(h.Prefs().GetString(kKey), RewardTimeCodec::EncodeUtc(NowUtcTicks() + RewardTicks(6h).count()));
    EXPECT_EQ(h.Lines("save").size(), saves + 1);
    EXPECT_EQ(Gift().TimeUntilNextReward(), RewardTicks(6h));
    h.Frames(60);  // game time moves the clock too
    EXPECT_EQ(Gift().TimeUntilNextReward(), RewardTicks(6h - 1s));
    // One second has passed in the 60 frames, so this stops one microsecond, or 10 ticks, before
    // the stored moment.
    h.Clock().AdvanceWallClock(6 * kMicrosPerHour - 1'000'000 - 1);
    EXPECT_EQ(Gift().TimeUntilNextReward(), RewardTicks(10));  // a microsecond short
    EXPECT_FALSE(Gift().CanRewardNow());
    h.Clock().AdvanceWallClock(1);
    EXPECT_EQ(Gift().TimeUntilNextReward(), RewardTicks::zero());  // exactly the stored moment
    EXPECT_TRUE(Gift().CanRewardNow());
}

TEST_F(DailyGift, TheWaitIsItsHoursMinutesAndSeconds) {
    Begin({"DailyRewardManager.rewardHours=1", "DailyRewardManager.rewardMinutes=2",
           "DailyRewardManager.rewardSeconds=3"});
    Gift().ResetNextRewardTime();
    EXPECT_EQ(Gift().TimeUntilNextReward(), RewardTicks(1h + 2min + 3s));
}

TEST_F(DailyGift, AClockSetForwardBringsTheGiftAndOneSetBackLengthensTheWait) {
    Begin();
    Gift().ResetNextRewardTime();
    h.Clock().AdvanceWallClock(7 * kMicrosPerHour);
    EXPECT_TRUE(Gift().CanRewardNow());
    Gift().ResetNextRewardTime();                      // the gift is taken
    h.Clock().AdvanceWallClock(-24 * kMicrosPerHour);  // and the clock goes back a day
    // The 6 h of the new wait and the 24 h the clock went back add up to 30 h; the wait is not cut
    // to its usual length.
    EXPECT_EQ(Gift().TimeUntilNextReward(), RewardTicks(30h));
    EXPECT_FALSE(Gift().CanRewardNow());
}

TEST_F(DailyGift, ANewTimeZoneLeavesTheRealWaitAsItWas) {
    TimeZone zone("UTC");
    Begin();
    Gift().ResetNextRewardTime();
    for (const char* other : {"Asia/Tokyo", "America/New_York", "Asia/Kolkata"}) {
        // The present and the stored moment shift by the same offset, so their difference stays 6
        // h, even with Kolkata's half-hour offset.
        TimeZone::Set(other);
        EXPECT_EQ(Gift().TimeUntilNextReward(), RewardTicks(6h)) << other;
    }
}

TEST_F(DailyGift, ADaylightSavingChangeInTheWaitMovesItByTheChange) {
    TimeZone zone("Europe/Berlin");
    struct Row {
        const char* takenAt;  // midnight on the night of the change, local time
        int64_t realHours;    // until the local clock shows 06:00
    };
    Begin();
    // In March the local clock skips from 02:00 to 03:00, so 06:00 comes after 5 real hours; in
    // October an hour is repeated and it takes 7.
    for (const Row& row : {Row{"2025-03-29T23:00:00Z", 5}, Row{"2025-10-25T22:00:00Z", 7}}) {
        SetClock(row.takenAt);
        Gift().ResetNextRewardTime();
        // The wait is the difference of two local clock readings, 00:00 and 06:00, so it says 6 h
        // on both nights.
        EXPECT_EQ(Gift().TimeUntilNextReward(), RewardTicks(6h)) << row.takenAt;  // on the wall clock
        h.Clock().AdvanceWallClock(row.realHours * kMicrosPerHour - 1);
        EXPECT_FALSE(Gift().CanRewardNow()) << row.takenAt;
        h.Clock().AdvanceWallClock(1);
        EXPECT_TRUE(Gift().CanRewardNow()) << row.takenAt;
        EXPECT_EQ(Gift().TimeUntilNextReward(), RewardTicks::zero()) << row.takenAt;
    }
}

TEST(DailyGiftRestart, AGiftTakenBeforeClosingTheGameStillWaitsAfterReopeningIt) {
    // The process id keeps test processes running side by side out of each other's folder, and the
    // removal below clears what an earlier run may have left.
    auto folder =
        std::filesystem::temp_directory_path() / ("whirlwood-gift-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::string stored;
    {
        // The block ends this harness before the next one opens the same folder, as closing the
        // game would.
        GameHarness h(UniformStages(3, 90), folder);
        h.Start();
        h.Frames(1);
        DailyRewardManager::Instance()->ResetNextRewardTime();
        stored = h.Prefs().GetString(kKey);
    }
    {
        // The same data folder, and a clock that starts again at the same moment.
        GameHarness h(UniformStages(3, 90), folder);
        h.Start();
        EXPECT_EQ(h.Prefs().GetString(kKey), stored);
        EXPECT_FALSE(DailyRewardManager::Instance()->CanRewardNow());
        // An exact 6 h needs the second game's clock to read the very moment at which the gift was
        // taken.
        EXPECT_EQ(DailyRewardManager::Instance()->TimeUntilNextReward(), RewardTicks(6h));
    }
    std::filesystem::remove_all(folder);
}

TEST_F(DailyGift, AStoredTextThatNamesNoMomentCountsAsNoGiftTaken) {
    Begin();
    // Besides plain non-numbers there are numbers that give no usable moment; 9223372036854775808,
    // for one, is one more than an int64 can hold.
    for (const char* text : {"abc", "", "  -123 ", "-4611686018427387904", "4611686018427387904",
                             "-6067993060854775808",  // UTC past the year 9999
                             "-9223372036854775808", "9223372036854775808", "0"}) {
        h.Prefs().SetString(kKey, text);
        EXPECT_TRUE(Gift().CanRewardNow()) << "'" << text << "'";
        EXPECT_EQ(Gift().TimeUntilNextReward(), RewardTicks::zero()) << "'" << text << "'";
    }
    // A value of the wrong type under the key must also read as no gift taken.
    h.Prefs().SetInt(kKey, 5);  // not even a text
    EXPECT_EQ(Gift().TimeUntilNextReward(), RewardTicks::zero());
}

TEST_F(DailyGift, ExtremeWaitsAndClocksStayInsideTheCalendar) {
    // 2147483647 hours alone are some 245,000 years, far beyond the calendar's end.
    Begin({"DailyRewardManager.rewardHours=2147483647", "DailyRewardManager.rewardMinutes=2147483647",
           "DailyRewardManager.rewardSeconds=2147483647"});
    Gift().ResetNextRewardTime();
    // Past the year 9999: the wait ends at the calendar's last moment, and the text reads back.
    auto moment = RewardTimeCodec::Decode(h.Prefs().GetString(kKey));
    ASSERT_TRUE(moment.has_value());
    EXPECT_EQ(moment->ticks, RewardTimeCodec::kLastTick);
    EXPECT_FALSE(Gift().CanRewardNow());
    EXPECT_GT(Gift().TimeUntilNextReward(), RewardTicks(24h * 365 * 7000));
    // A clock run off the end of time reads as the calendar's end, not as garbage.
    h.Clock().AdvanceWallClock(LLONG_MAX);
    // The clock now reads as the calendar's last moment, which is also the stored one, so nothing
    // is left to wait.
    EXPECT_EQ(Gift().TimeUntilNextReward(), RewardTicks::zero());
    // LLONG_MAX + LLONG_MIN is -1, just before 1970, so a second step is needed to take the clock
    // to its low end.
    h.Clock().AdvanceWallClock(LLONG_MIN);
    h.Clock().AdvanceWallClock(LLONG_MIN);
    EXPECT_GT(Gift().TimeUntilNextReward(), RewardTicks::zero());
}

TEST_F(DailyGift, ANegativeWaitMakesTheGiftDueAtOnce) {
    Begin({"DailyRewardManager.rewardHours=-2147483648"});
    // The wait is added with its sign, so the next moment lies in the past and the gift is due
    // already.
    Gift().ResetNextRewardTime();
    EXPECT_TRUE(Gift().CanRewardNow());
}

TEST_F(DailyGift, WithTheDefaultsAGiftIsFiftyToAHundredInStepsOfFive) {
    Begin();
    std::map<int32_t, int> seen;
    // The draws are whole numbers from 50 to 100, both included, rounded down to a multiple of
    // five. 5100 draws give each of the 51 numbers about 100 turns, so 95, drawn from 95 to 99,
    // comes up about 500 times and 100 about 100 times.
    for (int i = 0; i < 5100; ++i) ++seen[Gift().GetRandomReward()];
    std::set<int32_t> sizes;
    for (auto [coins, count] : seen) sizes.insert(coins);
    EXPECT_EQ(sizes, (std::set<int32_t>{50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}));
    // 100 comes from one draw in 51, every other size from five.
    EXPECT_LT(seen[100], seen[95] / 2);
    EXPECT_EQ(h.Lines("gift").size(), 5100u);
    EXPECT_EQ(GameHarness::FieldOf(h.Lines("gift").front(), "coins").empty(), false);
}

TEST(DailyGiftSizes, AtTheEdgesOfTheRange) {
    struct Row {
        const char* min;
        const char* max;
        std::set<int32_t> sizes;
    };
    // Rounding drops the remainder of a division by five: 3 and 4 give 0, 7 gives 5 and -7 gives
    // -5. 2147483645 is itself a multiple of five, and the range above it ends at the largest
    // int32. A minimum above the maximum, 10 and 9, gives the minimum.
    for (const Row& row : {Row{"3", "4", {0}}, Row{"7", "7", {5}}, Row{"-7", "-7", {-5}},  // toward zero
                           Row{"2147483645", "2147483647", {2147483645}}, Row{"10", "9", {10}}}) {
        GameHarness g(UniformStages(3, 90));
        g.Start({std::string("DailyRewardManager.minRewardValue=") + row.min,
                 std::string("DailyRewardManager.maxRewardValue=") + row.max});
        std::set<int32_t> sizes;
        for (int i = 0; i < 200; ++i) sizes.insert(DailyRewardManager::Instance()->GetRandomReward());
        EXPECT_EQ(sizes, row.sizes) << row.min << ".." << row.max;
        // Each row allows a single size, so the first in the set is also what the last trace line
        // must hold.
        EXPECT_EQ(g.Field("gift", "coins").back(), std::to_string(*row.sizes.begin()));
    }
}

TEST_F(DailyGift, OneServiceForTheWholeGame) {
    Begin();
    DailyRewardManager* first = &Gift();
    engine::Ref<engine::SceneObject> second(&h.Engine().CreateObject("DailyRewardManager"));
    second->AddComponent<DailyRewardManager>();
    // The duplicate's object is destroyed as soon as the component is added, which empties the
    // Ref.
    EXPECT_FALSE(second);
    EXPECT_EQ(DailyRewardManager::Instance(), first);
    // The first service has to outlive the scene that is replaced here.
    h.Engine().LoadScene(VarnelGames::kGameplayScene);
    h.Frames(2);
    EXPECT_EQ(DailyRewardManager::Instance(), first);
}
