#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The game's source of time: a tick count (to reseed the random generator), the wall clock
// and the local UTC offset.
//
// A real clock reads std::chrono's steady and system clocks. A simulated clock, for headless
// runs, reads only the game time that the engine feeds it each frame, so a run depends on its
// seed and start moment alone and never on the machine's clock. The clock is a small value:
// pass it (or a reference to it) to whatever needs the time.
class Clock {
public:
    // Reads the machine's clocks; the tick count starts at 0 now.
    static Clock Real();

    // Tick count = startTick + floor(game seconds * 1000); wall clock = startUtcMicros + game
    // seconds. Game time starts at 0.
    static Clock Simulated(int32_t startTick, int64_t startUtcMicros);

    bool IsSimulated() const { return simulated; }

    // The engine's accumulated game time, in seconds. Only the simulated clock reads it.
    void SetGameTime(double seconds) { gameSeconds = seconds; }
    double GameTime() const { return gameSeconds; }

    // Moves a simulated wall clock by `micros` (back when negative, as a player who sets the
    // phone's clock back) without playing the frames in between; the tick count stays. A real
    // clock is the machine's and is left alone. Saturates at the ends of the 64-bit range.
    void AdvanceWallClock(int64_t micros);

    // Milliseconds since the start, as a signed 32-bit count that wraps around like a phone's
    // tick count does after about 24.8 days.
    int32_t TickCount() const;

    // Microseconds since 1970-01-01T00:00:00Z.
    int64_t UtcNowMicros() const;

    // Seconds east of UTC in the process's time zone (TZ) at the clock's current moment.
    int32_t LocalUtcOffsetSeconds() const;

    // Seconds east of UTC in the process's time zone at the given moment (microseconds since
    // the epoch); daylight saving time is taken into account.
    static int32_t LocalUtcOffsetSeconds(int64_t utcMicros);

    // Reads "YYYY-MM-DDTHH:MM:SS[.fraction](Z|+HH:MM|-HH:MM|+HHMM|-HHMM)" into microseconds
    // since the epoch (digits of the fraction past the sixth are dropped). A time without a
    // zone is refused: it would mean different moments in different time zones, and runs must
    // not depend on where they are made. Empty for malformed or impossible text
    // (2025-02-30, 24:00:00, 23:59:60).
    static std::optional<int64_t> ParseIso8601(std::string_view text);

private:
    Clock() = default;

    bool simulated = false;
    double gameSeconds = 0.0;
    int32_t startTick = 0;
    int64_t startUtcMicros = 0;
    std::chrono::steady_clock::time_point realStart{};
};

}  // namespace engine
