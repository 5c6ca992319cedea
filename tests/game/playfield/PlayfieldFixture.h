#pragma once
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/playfield/DynamicKnifeController.h"
#include "game/playfield/TargetController.h"
#include "game/run/GameManager.h"
#include "support/GameHarness.h"

// Every stage: three knives, a target at 90 degrees per second on straight legs, nothing on it.
inline std::string ThreeKnifeStages(int knives = 3) {
    std::string n = std::to_string(knives);
    return R"(saved_states = []
[[normal]]
MinState = 1
MaxState = 2147483647
MinKnifeNumber = )" + n + "\nMaxKnifeNumber = " + n + R"(
MinTargetRotatingSpeed = 90
MaxTargetRotatingSpeed = 91
CoinFrequency = 0.0
minCoinNumber = 0
maxCoinNumber = 0
StaticKnifeFrequency = 0.0
minStaticKnifeNumber = 0
maxStaticKnifeNumber = 0
ObstacleFrequency = 0.0
minObstacleNumber = 0
maxObstacleNumber = 0
LerpTypes = ["Liner"]
[[boss]]
BossSprite = "boss_a"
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
}

// Starts the game and presses Play on the home screen.
inline void StartPlaying(GameHarness& h, const std::vector<std::string>& overrides = {}) {
    h.Start(overrides);
    h.Frames(1);
    h.Tap();
    h.Frames(1);
}

inline VarnelGames::GameManager& RunCtl() { return *VarnelGames::GameManager::Instance(); }

inline VarnelGames::TargetController& Target(GameHarness& h) {
    return *h.Engine().FindFirst<VarnelGames::TargetController>();
}

// A knife already in the target's way, standing still below it (it does not turn with it).
inline engine::SceneObject& Blocker(GameHarness& h, float x, float width = 0.2f) {
    engine::SceneObject& o = h.Engine().CreateObject("StuckKnife");
    o.SetTag("Finish");
    o.GetTransform().SetPosition({x, -3.0f, 0.0f});
    o.AddComponent<engine::BoxCollider2D>().size = {width, 0.5f};
    return o;
}
