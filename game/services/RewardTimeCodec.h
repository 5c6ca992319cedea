#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VarnelGames {

// A signed duration in the calendar's unit, 100 nanoseconds.
using RewardTicks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// The stored text of the next daily gift time, turned to a moment and back. Pure text and
// numbers: no clock, no time zone, no store.
//
// A moment is a tick count (100 ns) from 0001-01-01 00:00:00 of the proleptic Gregorian
// calendar; the calendar ends with the last tick of 9999-12-31 (kLastTick). The text is the
// signed decimal of a 64-bit value V. A moment in UTC is written with bit 63 set, so V is
// negative: 2024-01-01T00:00:00Z is "-8584975396854775808". A value with bit 63 clear holds a
// local wall-clock tick count; the game never writes one, but reads it.
class RewardTimeCodec {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kLastTick = 3'155'378'975'999'999'999;     // 9999-12-31T23:59:59.9999999
    static constexpr int64_t kUnixEpochTick = 621'355'968'000'000'000;  // 1970-01-01T00:00:00

    struct Moment {
        bool utc;       // true: ticks of UTC; false: ticks of the local wall clock
        int64_t ticks;  // 1 .. kLastTick
    };

    // The text for a UTC tick count. A negative count is carried into bit 62, as the format has
    // it; the game never writes one.
    static std::string EncodeUtc(int64_t utcTicks);

    // The moment a stored text holds. Surrounding white space and a leading '+' or '-' are
    // accepted. Empty for text that is no 64-bit decimal integer, and for a value that names no
    // moment of the calendar: bit 62 set, a tick count past kLastTick, or tick 0 itself, the
    // calendar's empty value, which lies before the calendar's start west of UTC.
    static std::optional<Moment> Decode(std::string_view text);
};

}  // namespace VarnelGames
