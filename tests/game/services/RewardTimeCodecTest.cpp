/*
 * Pins down the text in which a reward moment is stored: a signed 64-bit decimal number whose low
 * 62 bits hold the tick count and whose top bit marks UTC. EncodeUtc writes it and Decode reads it
 * back as ticks with a UTC flag, or gives an empty optional for text that names no moment. The
 * tests compare fixed numbers, send edge values through both calls, and list the texts that must
 * be refused.
 */
#include "game/services/RewardTimeCodec.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Clock.h"

using VarnelGames::RewardTimeCodec;

namespace {

// The tick count of a UTC moment written in ISO 8601.
int64_t UtcTicks(const char* iso) {
    // The clock counts microseconds from 1970, each of them ten ticks. The text must parse, as the
    // result is dereferenced unchecked.
    return *engine::Clock::ParseIso8601(iso) * 10 + RewardTimeCodec::kUnixEpochTick;
}

}  // namespace

TEST(RewardTimeCodec, TheNewYearOf2024IsStoredAsItsUtcTicksWithTheTopBitSet) {
    const int64_t ticks = UtcTicks("2024-01-01T00:00:00Z");
    EXPECT_EQ(ticks, 638396640000000000);
    // Setting the top bit of a positive number subtracts 2^63 when read as signed:
    // 638396640000000000 - 9223372036854775808 = -8584975396854775808.
    EXPECT_EQ(RewardTimeCodec::EncodeUtc(ticks), "-8584975396854775808");
    auto moment = RewardTimeCodec::Decode("-8584975396854775808");
    ASSERT_TRUE(moment.has_value());
    EXPECT_TRUE(moment->utc);
    EXPECT_EQ(moment->ticks, ticks);
}

TEST(RewardTimeCodec, TheCalendarsEndsRoundTripAndItsLastTickIsTheLastMoment) {
    // The text is exact to a microsecond, the first of whose ten ticks it names; nine more reach
    // the last tick of the year 9999.
    EXPECT_EQ(UtcTicks("9999-12-31T23:59:59.999999Z") + 9, RewardTimeCodec::kLastTick);
    // Tick 1 is the lowest that can be read back, since tick 0 stands for the empty value.
    for (int64_t ticks : {int64_t{1}, RewardTimeCodec::kLastTick, UtcTicks("2025-03-30T01:00:00Z")}) {
        auto moment = RewardTimeCodec::Decode(RewardTimeCodec::EncodeUtc(ticks));
        ASSERT_TRUE(moment.has_value()) << ticks;
        EXPECT_TRUE(moment->utc);
        EXPECT_EQ(moment->ticks, ticks);
    }
}

TEST(RewardTimeCodec, WhiteSpaceAndASignAroundTheNumberAreRead) {
    struct Row {
        const char* text;
        bool utc;
        int64_t ticks;
    };
    // Only the first row has the top bit set. The others are plain positive counts and so come
    // back with the same ticks but not as UTC.
    for (const Row& row : {Row{" \t-8584975396854775808\r\n", true, 638396640000000000},
                           Row{"638396640000000000", false, 638396640000000000},
                           Row{"+638396640000000000", false, 638396640000000000}, Row{"1", false, 1}}) {
        auto moment = RewardTimeCodec::Decode(row.text);
        ASSERT_TRUE(moment.has_value()) << row.text;
        EXPECT_EQ(moment->utc, row.utc) << row.text;
        EXPECT_EQ(moment->ticks, row.ticks) << row.text;
    }
}

TEST(RewardTimeCodec, TextThatNamesNoMomentIsRefused) {
    // EncodeUtc doesn't refuse a count beyond the calendar; it is Decode that turns the resulting
    // text down.
    const std::string pastTheEnd = RewardTimeCodec::EncodeUtc(RewardTimeCodec::kLastTick + 1);
    const std::string int64Min = std::to_string(std::numeric_limits<int64_t>::min());
    // The last entry holds a zero byte, so its length of 19 is given explicitly. Its literal is
    // split because digits straight after \0 would be read as part of the octal escape.
    for (const std::string& text : {
             std::string("abc"),
             std::string(""),
             std::string("   "),
             std::string("  -123 "),               // bits 62 and up set
             std::string("4611686018427387904"),   // 2^62: bit 62
             std::string("-4611686018427387904"),  // bits 63 and 62
             pastTheEnd,                           // UTC past 9999
             std::string("3155378976000000000"),   // local past 9999
             int64Min,                             // tick 0: the calendar's empty value
             std::string("0"),
             std::string("9223372036854775808"),  // past the 64-bit range
             std::string("-9223372036854775809"),
             std::string("99999999999999999999999999"),
             std::string("+-5"),
             std::string("--5"),
             std::string("-"),
             std::string("+"),
             std::string("12 34"),
             std::string("1e5"),
             std::string("0x10"),
             std::string("638396640000000000x"),
             std::string("\xef\xbc\x91"),  // a full-width digit one
             std::string("6383966400\0"
                         "00000000",
                         19),
         }) {
        EXPECT_FALSE(RewardTimeCodec::Decode(text).has_value()) << "'" << text << "'";
    }
}

TEST(RewardTimeCodec, ANegativeCountIsCarriedIntoBitSixtyTwoAndReadsAsNoMoment) {
    std::string text = RewardTimeCodec::EncodeUtc(-1);
    // All 64 bits of -1 are set. In the result bit 62 is clear and the 62 bits below it are full,
    // a count of 2^62 - 1, which lies far past the calendar's end, so Decode refuses it. The sum
    // is built unsigned to stay clear of signed overflow.
    EXPECT_EQ(text, std::to_string(static_cast<int64_t>((uint64_t{1} << 63) | ((uint64_t{1} << 62) - 1))));
    EXPECT_FALSE(RewardTimeCodec::Decode(text).has_value());
    EXPECT_FALSE(RewardTimeCodec::Decode(RewardTimeCodec::EncodeUtc(std::numeric_limits<int64_t>::min())));
}
