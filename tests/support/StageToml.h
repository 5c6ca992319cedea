#pragma once
#include <string>

// The one boss stage records must hold, after a stage no test or benchmark reaches.
inline constexpr const char* kFarAwayBoss = R"([[boss]]
BossSprite = "boss_cheese"
BossName = "Far Away"
FinishedState = 1000
KnifeNumber = 3
MinRotatingSpeed = 90
MaxRotatingSpeed = 91
CoinNumber = 0
StaticKnifeNumber = 0
ObstacleNumber = 0
LerpTypes = ["Liner"]
)";

// Stage records for tests and benchmarks: one normal record for every stage, with the given knife
// count and turning speed and nothing placed on the target, and one boss (by default far away).
inline std::string UniformStages(int knives, int speed, const std::string& curves = "\"Liner\"",
                                 const std::string& savedStates = "",
                                 const std::string& boss = kFarAwayBoss) {
    std::string k = std::to_string(knives);
    std::string s = std::to_string(speed);
    std::string s1 = std::to_string(speed + 1);
    return "saved_states = [" + savedStates + "]\n" + R"([[normal]]
MinState = 1
MaxState = 2147483647
MinKnifeNumber = )" +
           k + "\nMaxKnifeNumber = " + k + "\nMinTargetRotatingSpeed = " + s +
           "\nMaxTargetRotatingSpeed = " + s1 + R"(
CoinFrequency = 0.0
minCoinNumber = 0
maxCoinNumber = 0
StaticKnifeFrequency = 0.0
minStaticKnifeNumber = 0
maxStaticKnifeNumber = 0
ObstacleFrequency = 0.0
minObstacleNumber = 0
maxObstacleNumber = 0
LerpTypes = [)" +
           curves + "]\n" + boss;
}
