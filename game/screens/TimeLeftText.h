#pragma once
#include <string>

#include "game/services/RewardTimeCodec.h"

namespace VarnelGames {

// The gift button's wait as the player reads it: the hours, minutes and seconds of the span,
// each in decimal without leading zeros, joined by ':' (5 h 3 min 9 s read "5:3:9", 42 s read
// "0:0:42"). Whole days are left out, as are parts of a second; a span below zero reads as 0.
std::string TimeLeftText(RewardTicks left);

}  // namespace VarnelGames
