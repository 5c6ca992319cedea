/*
 * Cuts a time span down to whole seconds and splits them by division and remainder.
 */
#include "game/screens/TimeLeftText.h"

#include <chrono>

namespace VarnelGames {

std::string TimeLeftText(RewardTicks left) {
    if (left < RewardTicks::zero()) left = RewardTicks::zero();
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    // 90061 s are 25 h 1 min 1 s; the % 24 drops the day and the text reads "1:1:1".
    const int64_t h = (seconds / 3600) % 24;
    const int64_t m = (seconds / 60) % 60;
    const int64_t s = seconds % 60;
    return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
}

}  // namespace VarnelGames
