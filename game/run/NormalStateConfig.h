#pragma once

#include <cstdint>
#include <vector>

#include "game/playfield/LerpType.h"

namespace VarnelGames {

// How a run of normal stages is built. Every integer range is drawn with the lower end included
// and the upper end excluded; a range whose ends are equal always gives its lower end.
struct NormalStateConfig {
    int32_t MinState = 0;        // first stage this record covers (included)
    int32_t MaxState = 0;        // end of the covered stages (excluded); 2147483647 = every stage after
    int32_t MinKnifeNumber = 0;  // knives the player is handed
    int32_t MaxKnifeNumber = 0;  // (excluded)
    int32_t MinTargetRotatingSpeed = 0;  // degrees per second
    int32_t MaxTargetRotatingSpeed = 0;  // (excluded)
    float CoinFrequency = 0.0f;          // chance, 0..1, that the stage carries coins at all
    int32_t minCoinNumber = 0;
    int32_t maxCoinNumber = 0;          // (excluded)
    float StaticKnifeFrequency = 0.0f;  // chance, 0..1, of knives already stuck in the target
    int32_t minStaticKnifeNumber = 0;
    int32_t maxStaticKnifeNumber = 0;  // (excluded)
    float ObstacleFrequency = 0.0f;    // chance, 0..1, of obstacles on the target
    int32_t minObstacleNumber = 0;
    int32_t maxObstacleNumber = 0;    // (excluded)
    std::vector<LerpType> LerpTypes;  // the curves the target's speed changes may follow

    bool operator==(const NormalStateConfig&) const = default;
};

}  // namespace VarnelGames
