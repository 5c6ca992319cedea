#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/playfield/LerpType.h"

namespace VarnelGames {

// A boss stage, fought once its normal stage is finished. Its counts are exact, not drawn.
struct BossStateConfig {
    std::string BossSprite;     // picture name: an SVG in assets/art/ without extension, "boss_cheese"
    std::string BossName;       // shown to the player as given
    int32_t FinishedState = 0;  // the normal stage after which this boss comes; also its identity
    int32_t KnifeNumber = 0;
    int32_t MinRotatingSpeed = 0;  // degrees per second
    int32_t MaxRotatingSpeed = 0;  // (excluded); equal ends always give MinRotatingSpeed
    int32_t CoinNumber = 0;
    int32_t StaticKnifeNumber = 0;
    int32_t ObstacleNumber = 0;
    std::vector<LerpType> LerpTypes;

    bool operator==(const BossStateConfig&) const = default;
};

}  // namespace VarnelGames
