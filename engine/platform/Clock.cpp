/*
 * Answers the time either from the machine's clocks or from game seconds fed in by the engine, and
 * turns moments into local offsets and ISO 8601 text into moments. The two factory functions fix
 * the kind of clock, and the reading methods branch on it. Simulated readings are a start value
 * plus the same gameSeconds, so ticks and wall clock advance together. The offset lookup by moment
 * and the parser use no clock state, though the lookup keeps its last answer per thread.
 */
#include "engine/platform/Clock.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace engine {

namespace {

constexpr int64_t microsPerSecond = 1'000'000;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // The year is made to start in March, so the leap day comes last and shifts no other month.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are lowered first: year -1 gives -400 /
    // 400 = era -1, and yearOfEra stays in 0..399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // March counts as month 0 and February as 11. April is 1: (153 + 2) / 5 = 31 days come before
    // it.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. 1970-01-01 is day 135080 of era 4, and 4 * 146097 +
    // 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// Needs a month in 1..12, since it indexes the table; the parser tests the range first.
int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads exactly `count` decimal digits at `pos`, moving past them.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& value) {
    if (pos + count > text.size()) {
        return false;
    }
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    // Moves only on success; after a failure `pos` is unchanged, but `value` may hold the digits
    // read so far.
    pos += count;
    return true;
}

// A mismatch leaves `pos` alone, so a caller can ignore the answer to make a character optional.
bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) {
        return false;
    }
    ++pos;
    return true;
}

// Rounds down for negative values too (-0.5 becomes -1), where a plain cast would give 0.
int64_t FloorToInt64(double value) { return static_cast<int64_t>(std::floor(value)); }

// A sum can overflow only when both numbers have the same sign, so the sign of `b` tells which end
// was passed.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return sum;
}

}  // namespace

Clock Clock::Real() {
    Clock clock;
    clock.realStart = std::chrono::steady_clock::now();
    return clock;
}

Clock Clock::Simulated(int32_t startTick, int64_t startUtcMicros) {
    Clock clock;
    clock.simulated = true;
    clock.startTick = startTick;
    clock.startUtcMicros = startUtcMicros;
    return clock;
}

void Clock::AdvanceWallClock(int64_t micros) {
    if (!simulated) {
        return;
    }
    // The shift goes into the start moment because gameSeconds also drives TickCount.
    startUtcMicros = SaturatingAdd(startUtcMicros, micros);
}

int32_t Clock::TickCount() const {
    int64_t ticks = 0;
    if (simulated) {
        ticks = static_cast<int64_t>(startTick) + FloorToInt64(gameSeconds * 1000.0);
    } else {
        const auto elapsed = std::chrono::steady_clock::now() - realStart;
        ticks = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    }
    // Keep the low 32 bits: the count wraps from INT32_MAX to INT32_MIN.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ticks)));
}

int64_t Clock::UtcNowMicros() const {
    if (simulated) {
        return SaturatingAdd(startUtcMicros,
                             FloorToInt64(gameSeconds * static_cast<double>(microsPerSecond)));
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

int32_t Clock::LocalUtcOffsetSeconds() const { return LocalUtcOffsetSeconds(UtcNowMicros()); }

int32_t Clock::LocalUtcOffsetSeconds(int64_t utcMicros) {
    int64_t seconds = utcMicros / microsPerSecond;
    // Rounds down before the epoch: -1 microsecond divides to second 0 but belongs to second -1.
    if (utcMicros % microsPerSecond < 0) {
        --seconds;
    }
    // The game asks every frame. tzset() looks at the zone file on the disk each time (two system
    // calls), so the answer is kept for the rest of its second while TZ says the same: a zone
    // changed under a running game is still seen within a second.
    struct Known {
        bool valid = false;
        int64_t second = 0;
        bool zoneSet = false;
        std::string zone;
        int32_t offset = 0;
    };
    // One answer per thread, so reading and updating it needs no lock.
    thread_local Known known;
    const char* zone = std::getenv("TZ");
    if (known.valid && known.second == seconds && known.zoneSet == (zone != nullptr) &&
        (zone == nullptr || known.zone == zone)) {
        return known.offset;
    }
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm local{};
    // localtime_r need not look at TZ again by itself, so a changed zone is picked up here.
    tzset();
    // A moment that cannot be converted counts as offset 0, and that answer is kept like the
    // others.
    int32_t offset = localtime_r(&moment, &local) == nullptr ? 0 : static_cast<int32_t>(local.tm_gmtoff);
    known.valid = true;
    known.second = seconds;
    known.zoneSet = zone != nullptr;
    known.zone = zone != nullptr ? zone : "";
    known.offset = offset;
    return offset;
}

std::optional<int64_t> Clock::ParseIso8601(std::string_view text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second)) {
        return std::nullopt;
    }
    // The month is tested before DaysInMonth uses it as an index; keep this order.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59) {
        return std::nullopt;
    }

    int64_t fractionMicros = 0;
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        ++pos;
        // The scale reaches 0 after six digits, so ".1234567" adds up to 123456 and the 7 counts
        // for nothing.
        int64_t scale = 100'000;
        size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            fractionMicros += (text[pos] - '0') * scale;
            scale /= 10;
            ++pos;
            ++digits;
        }
        // A separator with no digit after it is refused, as in "12:00:00.Z".
        if (digits == 0) {
            return std::nullopt;
        }
    }

    int64_t offsetSeconds = 0;
    if (pos >= text.size()) {
        return std::nullopt;
    }
    if (text[pos] == 'Z') {
        ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
        const int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int offsetHours = 0, offsetMinutes = 0;
        if (!ReadDigits(text, pos, 2, offsetHours)) {
            return std::nullopt;
        }
        // The answer is ignored on purpose: both "+05:30" and "+0530" are accepted, and give 19800
        // seconds.
        Expect(text, pos, ':');
        if (!ReadDigits(text, pos, 2, offsetMinutes) || offsetHours > 23 || offsetMinutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }

    const int64_t localSeconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // Zones east of UTC are ahead, so their offset is subtracted: 1970-01-01T02:00:00+02:00 gives
    // 0. The fraction is added even before the epoch: 1969-12-31T23:59:59.5Z is -1000000 + 500000
    // = -500000.
    return (localSeconds - offsetSeconds) * microsPerSecond + fractionMicros;
}

}  // namespace engine
