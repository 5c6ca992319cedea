#pragma once
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"

#include "game/mobile/DesktopAdverts.h"
#include "game/mobile/MobileServices.h"
#include "game/playfield/DynamicKnifeController.h"
#include "game/playfield/TargetController.h"
#include "game/run/GameManager.h"

#include "support/GameHarness.h"
#include "support/StageToml.h"

// Every stage: three knives, a target at 90 degrees per second on straight legs, nothing on it.
inline std::string ThreeKnifeStages(int knives = 3) { return UniformStages(knives, 90); }

// Starts the game and presses Play on the home screen.
inline void StartPlaying(GameHarness& h, const std::vector<std::string>& overrides = {}) {
    h.Start(overrides);
    h.Frames(1);
    h.PressPlay();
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
    o.AddComponent<VarnelGames::DynamicKnifeController>();
    return o;
}

// No advert is ever ready in this session: a failed knife ends the run with no second chance.
inline void WithoutAdverts() {
    VarnelGames::MobileServices::InstallAdverts(
        std::make_unique<VarnelGames::DesktopAdverts>(VarnelGames::AdvertMode::Never));
}
