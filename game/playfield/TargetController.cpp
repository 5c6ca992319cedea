/*
 * Moves, hides and breaks the target through frame tasks, two of them started by the run's state
 * changes: Playing shows the target and starts the turning, FinishState starts the breaking.
 * Turning goes leg by leg, each leg with its own random angle, direction and curve, while a Tween
 * keeps the time. Turning writes only the rotation and bouncing only the position, so both can run
 * in the same frames.
 */
#include "game/playfield/TargetController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"

#include "game/playfield/EasyType.h"
#include "game/playfield/Tween.h"
#include "game/run/GameManager.h"

namespace VarnelGames {

using engine::Engine;
using engine::Vector2;
using engine::Vector3;

void TargetController::Awake() {
    spRender = GetComponent<engine::SpriteRenderer>();
    circleCollider = GetComponent<engine::CircleCollider2D>();
    SubscribeWhileEnabled<&TargetController::GameManager_GameStateChanged>(GameManager::GameStateChanged);
}

void TargetController::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("minRotatingAngle", minRotatingAngle);
    v.Field("maxRotatingAngle", maxRotatingAngle);
    v.Field("brokenPieces", brokenPieces);
}

void TargetController::GameManager_GameStateChanged(GameState obj) {
    switch (obj) {
        case GameState::Playing:
            SetRenderers(true);
            StartTask(RotatingTarget());
            break;
        case GameState::GameOver:
            SetRenderers(false);
            break;
        case GameState::FinishState:
            StartTask(PlayBrokenEffect());
            break;
        case GameState::Prepare:
        case GameState::Revive:
            break;
    }
}

void TargetController::SetRenderers(bool active) {
    // Inactive descendants (the unbroken pieces) keep their flag.
    for (auto* r : Owner().GetComponentsInChildren<engine::SpriteRenderer>(false)) r->SetEnabled(active);
}

void TargetController::SetTargetSprite(const std::string& picture) {
    // The old sprite's size is handed on, so another picture does not bring a size of its own.
    if (spRender) spRender->sprite = engine::Sprite(picture, spRender->sprite.Size());
}

void TargetController::BounceTarget() { StartTask(Bouncing()); }

engine::FrameTask TargetController::RotatingTarget() {
    engine::Random& random = engine::Random::Shared();
    engine::Transform& t = GetTransform();
    const int turning = ++rotationRun;
    for (;;) {
        GameManager* run = GameManager::Instance();
        if (!run || run->GameState() != GameState::Playing || turning != rotationRun) co_return;
        // This reseeds the shared generator, so later draws made elsewhere follow from this seed
        // too.
        random.InitState(engine::Platform::GetClock().TickCount());
        Vector3 currentAngles = t.LocalEulerAngles();
        int32_t a = random.Range(minRotatingAngle, maxRotatingAngle);
        float v = random.Value();
        // The sign is drawn apart from the size, and the time below uses the unsigned angle. With
        // a = 90, v = 0.7 and a speed of 180, a leg starting at z = 30 ends at z = -60 after 0.5
        // s.
        float turn = v <= 0.5f ? static_cast<float>(a) : -static_cast<float>(a);
        Vector3 endAngles{0.0f, 0.0f, currentAngles.z + turn};
        float rotatingTime = static_cast<float>(a) / run->TargetRotatingSpeed();
        const auto& curves = run->ListLerpType();
        if (curves.empty() || !(rotatingTime > 0.0f)) {
            // No curve to follow, or a leg with no length (an overridden angle range of 0): the
            // target holds still for a frame rather than spin through legs without end.
            co_await engine::NextFrame{};
            continue;
        }
        LerpType lerpType = curves[static_cast<size_t>(random.Range(0, static_cast<int>(curves.size())))];
        for (Tween leg(rotatingTime); leg.Step();) {
            // Checked before the angles are written, or an older task would overwrite the newest
            // one's turn. The run's state is looked at only between legs, so a leg under way goes
            // on after play stops.
            if (turning != rotationRun) co_return;
            float e = std::clamp(EasyType::MatchedLerpType(lerpType, leg.Progress()), 0.0f, 1.0f);
            t.SetLocalEulerAngles({currentAngles.x + (endAngles.x - currentAngles.x) * e,
                                   currentAngles.y + (endAngles.y - currentAngles.y) * e,
                                   currentAngles.z + (endAngles.z - currentAngles.z) * e});
            co_await engine::NextFrame{};
        }
    }
}

engine::FrameTask TargetController::Bouncing() {
    co_await engine::NextFrame{};
    engine::Transform& t = GetTransform();
    // The way down ends on startPos itself, so a bounce running alone leaves no drift. With frames
    // of 0.02 s the way up takes three steps, at progress 0.4, 0.8 and 1, which lift the target by
    // 0.04, 0.08 and 0.1.
    Vector2 startPos = t.Position().XY();
    Vector2 endPos = startPos + Vector2{0.0f, 0.1f};
    const float bouncingTime = 0.05f;
    for (Tween up(bouncingTime); up.Step();) {
        t.SetPosition(Vector3(Tween::Lerp(startPos, endPos, up.Progress())));
        co_await engine::NextFrame{};
    }
    for (Tween down(bouncingTime); down.Step();) {
        t.SetPosition(Vector3(Tween::Lerp(endPos, startPos, down.Progress())));
        co_await engine::NextFrame{};
    }
}

engine::FrameTask TargetController::PlayBrokenEffect() {
    co_await engine::NextPhysicsStep{};
    // Only the target's own picture goes; SetRenderers(false) would hide the active objects fixed
    // to it as well.
    if (spRender) spRender->SetEnabled(false);
    if (circleCollider) circleCollider->SetEnabled(false);
    GameManager* run = GameManager::Instance();
    Vector2 center = GetTransform().Position().XY();
    // On a boss stage the burst takes the place of the pieces, which are not switched on.
    if (run && run->IsBossState()) {
        run->PlayBossExplodeParticle(center);
        co_return;
    }
    for (size_t i = 0; i < brokenPieces.size(); ++i) {
        engine::RigidBody2D* piece = brokenPieces[i].Get();
        if (piece) {
            engine::SceneObject& o = piece->Owner();
            o.SetActive(true);
            o.GetTransform().SetParent(nullptr, true);
            Vector2 d = (o.GetTransform().Position().XY() - center).Normalized();
            // The vertical push is never downward: a piece lying at d = (0.6, -0.8) gets (6, 8),
            // not (6, -8).
            float up = 10.0f * d.y;
            piece->AddForceAtPosition({10.0f * d.x, up < 0.0f ? -up : up}, center);
            piece->AddTorque(5.0f);
            Engine::Current().Destroy(o, 2.0f);
        }
        // The wait stands outside the check, so an empty entry takes its frame too and the pieces
        // leave one after another.
        co_await engine::NextFrame{};
    }
}

}  // namespace VarnelGames
