#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "game/services/RewardTimeCodec.h"

namespace VarnelGames {

// Times the daily gift. After a gift the next one is due a fixed wait later by the device's
// clock, and the moment is kept in the preference store (in UTC, so a change of time zone does
// not move it), so it survives restarts. It also draws the size of each gift. One service for
// the whole life of the game; the first instance wins.
//
// Nothing is held in memory between calls: every query reads the store afresh. Time comes from
// the platform clock only. All arithmetic stays inside the calendar (years 1 to 9999): a wait
// that would end past it ends at its last moment instead, and a clock outside it reads as its
// nearest end.
class DailyRewardManager : public engine::Behaviour {
    ENGINE_COMPONENT(DailyRewardManager)
public:
    static DailyRewardManager* Instance() { return instance.Get(); }

    // The next gift time minus now, both on the local wall clock; zero or less once a gift is
    // due.
    RewardTicks TimeUntilNextReward() const;
    bool CanRewardNow() const { return TimeUntilNextReward() <= RewardTicks::zero(); }
    // Starts the wait: the next gift is due now + the wait, stored and saved at once. It does
    // not ask CanRewardNow: the gift button is pressable only while a gift is due.
    void ResetNextRewardTime();
    // The size of a gift: a draw from minRewardValue to maxRewardValue (both included), rounded
    // toward zero to a multiple of 5. The draw is the gift taken: the trace's `gift` event.
    int32_t GetRandomReward();

    void Awake() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

    static constexpr const char* NextRewardTimePPK = "VARNELGAMES_DAILY_REWARD_TIME";

private:
    // Local wall-clock tick counts.
    int64_t NextRewardTime() const { return GetNextRewardTime(); }
    int64_t GetNextRewardTime() const;
    void SaveNextRewardTime(int64_t localTicks);

    static inline engine::Ref<DailyRewardManager> instance;

    // --- settings on the scene object ---
    int32_t rewardHours = 6;
    int32_t rewardMinutes = 0;
    int32_t rewardSeconds = 0;
    int32_t minRewardValue = 50;
    int32_t maxRewardValue = 100;
};

}  // namespace VarnelGames
