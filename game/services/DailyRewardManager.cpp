#include "game/services/DailyRewardManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"

namespace VarnelGames {

namespace {

using Codec = RewardTimeCodec;
// Wide enough for any sum or product of the 64-bit values below.
using Wide = __int128;

constexpr int64_t kTicksPerMicro = 10;

int64_t ClampToCalendar(Wide ticks) {
    return static_cast<int64_t>(std::clamp<Wide>(ticks, 0, Codec::kLastTick));
}

// Microseconds since 1970 of a tick count inside the calendar (never overflows there).
int64_t ToUnixMicros(int64_t ticks) {
    int64_t since = ticks - Codec::kUnixEpochTick;
    return since >= 0 ? since / kTicksPerMicro : -((-since + kTicksPerMicro - 1) / kTicksPerMicro);
}

Wide OffsetTicksAt(int64_t utcTicks) {
    return Wide{engine::Clock::LocalUtcOffsetSeconds(ToUnixMicros(utcTicks))} * Codec::kTicksPerSecond;
}

// Now on the local wall clock.
int64_t NowLocalTicks() {
    const engine::Clock& clock = engine::Platform::GetClock();
    int64_t nowUtc = ClampToCalendar(Wide{clock.UtcNowMicros()} * kTicksPerMicro + Codec::kUnixEpochTick);
    return ClampToCalendar(nowUtc + OffsetTicksAt(nowUtc));
}

int64_t UtcToLocal(int64_t utcTicks) { return ClampToCalendar(utcTicks + OffsetTicksAt(utcTicks)); }

// The UTC moment of a local wall-clock time: the offset that applies there, found in two steps
// (the first guess may lie across a daylight-saving change from the answer).
int64_t LocalToUtc(int64_t localTicks) {
    int64_t guess = ClampToCalendar(localTicks - OffsetTicksAt(localTicks));
    int64_t closer = ClampToCalendar(localTicks - OffsetTicksAt(guess));
    // Tick 0 is the calendar's empty value: the earliest moment written is the one after it.
    return std::max<int64_t>(1, ClampToCalendar(localTicks - OffsetTicksAt(closer)));
}

}  // namespace

void DailyRewardManager::Awake() { engine::ClaimFirstInstance(instance, *this); }

void DailyRewardManager::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("rewardHours", rewardHours);
    v.Field("rewardMinutes", rewardMinutes);
    v.Field("rewardSeconds", rewardSeconds);
    v.Field("minRewardValue", minRewardValue);
    v.Field("maxRewardValue", maxRewardValue);
}

int64_t DailyRewardManager::GetNextRewardTime() const {
    std::string text = engine::Platform::Prefs().GetString(NextRewardTimePPK, "");
    // Nothing stored, or a text that names no moment (the game writes only moments): no gift
    // has been taken, and one is due now.
    std::optional<Codec::Moment> moment = Codec::Decode(text);
    if (text.empty() || !moment) return NowLocalTicks();
    return moment->utc ? UtcToLocal(moment->ticks) : moment->ticks;
}

RewardTicks DailyRewardManager::TimeUntilNextReward() const {
    // Both inside the calendar: the difference fits.
    return RewardTicks{NextRewardTime() - NowLocalTicks()};
}

void DailyRewardManager::ResetNextRewardTime() {
    Wide wait =
        (Wide{rewardHours} * 3600 + Wide{rewardMinutes} * 60 + Wide{rewardSeconds}) * Codec::kTicksPerSecond;
    SaveNextRewardTime(ClampToCalendar(Wide{NowLocalTicks()} + wait));
}

void DailyRewardManager::SaveNextRewardTime(int64_t localTicks) {
    auto& prefs = engine::Platform::Prefs();
    prefs.SetString(NextRewardTimePPK, Codec::EncodeUtc(LocalToUtc(localTicks)));
    prefs.SaveInBackground();
}

int32_t DailyRewardManager::GetRandomReward() {
    engine::Random& random = engine::Random::Shared();
    int32_t r = 0;
    if (maxRewardValue < std::numeric_limits<int32_t>::max()) {
        r = random.Range(minRewardValue, maxRewardValue + 1);
    } else if (minRewardValue > std::numeric_limits<int32_t>::min()) {
        // max + 1 does not exist: the same draw, one lower.
        r = random.Range(minRewardValue - 1, maxRewardValue) + 1;
    } else {
        r = static_cast<int32_t>(random.NextUInt32());
    }
    int32_t coins = r / 5 * 5;
    if (engine::Engine* e = engine::Engine::TryCurrent()) e->Emit("gift", {{"coins", coins}});
    return coins;
}

}  // namespace VarnelGames
