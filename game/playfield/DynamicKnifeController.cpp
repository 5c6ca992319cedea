#include "game/playfield/DynamicKnifeController.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"

#include "game/playfield/StaticKnifeController.h"
#include "game/playfield/TargetController.h"
#include "game/playfield/Tween.h"
#include "game/run/GameManager.h"
#include "game/services/ShareManager.h"
#include "game/services/SoundManager.h"

namespace VarnelGames {

using engine::Engine;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr const char* kFinishTag = "Finish";

bool CarriesFinish(const engine::Collider2D* c) { return c && c->Owner().CompareTag(kFinishTag); }

// What a failed throw met, for the trace: a knife (thrown or there from the start), or anything
// else fixed to the target.
const char* FailureKind(engine::SceneObject& o) {
    return o.GetComponent<DynamicKnifeController>() || o.GetComponent<StaticKnifeController>() ? "knife"
                                                                                               : "obstacle";
}
}  // namespace

void DynamicKnifeController::FindParts() {
    if (!rigid) rigid = GetComponent<engine::RigidBody2D>();
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider2D>();
    if (!targetControl) targetControl = Engine::Current().FindFirst<TargetController>();
}

void DynamicKnifeController::Awake() {
    SubscribeWhileEnabled<&DynamicKnifeController::GameManager_GameStateChanged>(
        GameManager::GameStateChanged);
}

void DynamicKnifeController::Start() { FindParts(); }

void DynamicKnifeController::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("normalKnifeForceUp", normalKnifeForceUp);
    v.Field("lastKnifeForceUp", lastKnifeForceUp);
    v.Field("lastKnideTorque", lastKnideTorque);
    v.Field("normalKnifeTorque", normalKnifeTorque);
    v.Field("targetControl", targetControl);
}

ThrowDecision DynamicKnifeController::DecideThrow() const {
    ThrowDecision decision;
    auto* physics = Engine::Current().GetModule<engine::PhysicsWorld>();
    const engine::BoxCollider2D* own =
        boxCollider ? boxCollider.Get() : GetComponent<engine::BoxCollider2D>();
    if (!physics || !own) return decision;
    Vector2 p = Owner().GetTransform().Position().XY();
    float w = own->size.x;
    // Left edge first, then the right edge, then the centre: the first edge that meets a knife
    // or an obstacle fails the throw; otherwise the centre decides.
    const Vector2 origins[] = {{p.x - w / 2.0f, p.y}, {p.x + w / 2.0f, p.y}, {p.x, p.y}};
    std::optional<engine::RaycastHit2D> hits[3];
    // The rays after one that fails the throw are not needed.
    physics->Raycasts(
        origins, Vector2::Up(), kRayLength, own, hits,
        [](const std::optional<engine::RaycastHit2D>& hit) { return hit && CarriesFinish(hit->collider); });
    for (const auto& hit : hits) {
        decision = {};
        if (hit) {
            decision.hitSomething = true;
            decision.collider = hit->collider;
            decision.point = hit->point;
            decision.fails = CarriesFinish(hit->collider);
        }
        if (decision.fails) break;
    }
    return decision;
}

void DynamicKnifeController::MoveUp(float speed) {
    FindParts();
    ThrowDecision hit = DecideThrow();
    if (!hit.hitSomething) {
        // Nothing within reach of the rays: the knife flies on to the rays' end and is lost there,
        // as if it had met something it cannot stick in.
        hit.fails = true;
        hit.point = GetTransform().Position().XY() + Vector2::Up() * kRayLength;
    }
    StartTask(MovingUp(speed, hit));
}

engine::FrameTask DynamicKnifeController::MovingUp(float speed, ThrowDecision hit) {
    flying = true;
    engine::Transform& t = GetTransform();
    float h = boxCollider ? boxCollider->size.y : 0.0f;
    Vector2 startPos = t.Position().XY();
    Vector2 endPos = hit.point - Vector2{0.0f, h / 2.0f};
    float movingTime = Vector2::Distance(startPos, endPos) / speed;
    for (Tween flight(movingTime); flight.Step();) {
        t.SetPosition(Vector3(Tween::Lerp(startPos, endPos, flight.Progress())));
        co_await engine::NextFrame{};
    }
    flying = false;
    GameManager* run = GameManager::Instance();
    engine::Collider2D* met = hit.collider.Get();

    if (hit.fails || !met) {
        // The picture of the lost run, taken as the player sees the knife meet what it met.
        if (ShareManager* share = ShareManager::Instance()) share->CreateScreenshot();
        // A throw whose rays met nothing is lost all the same: it falls and ends the run.
        Engine::Current().Emit("fail", {{"hit", met ? FailureKind(met->Owner()) : "none"}});
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->gameOver);
        falling = true;
        if (boxCollider) boxCollider->SetEnabled(false);
        if (rigid) {
            rigid->SetBodyType(engine::BodyType::Dynamic);
            rigid->AddTorque(10.0f);
        }
        StartTask(DisableObject());
        co_return;
    }

    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->hitTarget);
    engine::SceneObject& target = met->Owner();
    Vector2 c = target.GetTransform().Position().XY();
    auto* circle = target.GetComponent<engine::CircleCollider2D>();
    float r = circle ? circle->radius : 0.0f;
    t.SetPosition({c.x, c.y - r, 0.0f});
    t.SetParent(&target.GetTransform(), true);
    // Seated, it only follows the target: a static body costs the step nothing of its own.
    if (rigid) rigid->SetBodyType(engine::BodyType::Static);
    if (targetControl) targetControl->BounceTarget();
    if (!run) co_return;
    Engine::Current().Emit("stick", {{"knivesLeft", run->KnifeCount()}});
    run->PlayHitTargetParticle({c.x, c.y - r});
    if (run->IsOutOfKnifeCount()) {
        // Set before the call: FinishState announces at once and this knife reacts to it.
        forceUp = lastKnifeForceUp;
        torque = lastKnideTorque;
        run->FinishState();
    } else {
        run->MoveKnifeToKnifePosition();
        forceUp = normalKnifeForceUp;
        torque = normalKnifeTorque;
    }
}

// Checks once a frame until the knife is a tenth of the view beyond an edge; with no main camera
// it counts as out at once. If the object has been made inactive meanwhile, the wait ends without
// a reset or a word to the run.
engine::FrameTask DynamicKnifeController::DisableObject() {
    for (;;) {
        if (!Owner().ActiveInHierarchy()) co_return;
        engine::Camera* camera = engine::Camera::Main();
        Vector3 v = camera ? camera->WorldToViewportPoint(GetTransform().Position()) : Vector3{};
        if (!camera || v.y >= 1.1f || v.y <= -0.1f || v.x >= 1.1f || v.x <= -0.1f) {
            // The body is held still first, then put back, and the object is made inactive before
            // ReviveOrGameOver, so the run finds a knife that is already reset.
            if (rigid) rigid->SetBodyType(engine::BodyType::Static);
            GetTransform().SetPosition({originalPos.x, originalPos.y, 0.0f});
            GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});
            if (boxCollider) boxCollider->SetEnabled(true);
            falling = false;
            Owner().SetActive(false);
            if (GameManager* run = GameManager::Instance()) run->ReviveOrGameOver();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void DynamicKnifeController::MoveToPosition(Vector2 pos, float time) {
    // A value near (0, 0) stands for not yet recorded, so the first slide normally fixes the place
    // to which a failed knife returns, and later slides leave it.
    if (originalPos.SqrMagnitude() < 1e-10f) originalPos = GetTransform().Position().XY();
    StartTask(MovingToPos(pos, time));
}

engine::FrameTask DynamicKnifeController::MovingToPos(Vector2 pos, float time) {
    int id = ++slideId;
    sliding = true;
    engine::Transform& t = GetTransform();
    Vector2 startPos = t.Position().XY();
    for (Tween slide(time); slide.Step();) {
        t.SetPosition(Vector3(Tween::Lerp(startPos, pos, slide.Progress())));
        co_await engine::NextFrame{};
    }
    if (id == slideId) sliding = false;
}

void DynamicKnifeController::GameManager_GameStateChanged(GameState obj) {
    if (obj != GameState::FinishState) return;
    FindParts();
    engine::Transform& t = GetTransform();
    t.SetParent(nullptr, true);
    if (boxCollider) boxCollider->SetEnabled(false);
    Vector2 targetPos = targetControl ? targetControl->GetTransform().Position().XY() : Vector2{};
    // The force doubles as the mark of the last knife, which goes straight up, so the two force
    // settings must differ. The others go outward from the target's centre: a knife at (0, 0.5)
    // under a target at (0, 2) goes down along (0, -1).
    Vector2 d = forceUp != lastKnifeForceUp ? (t.Position().XY() - targetPos).Normalized() : Vector2::Up();
    if (rigid) {
        rigid->SetBodyType(engine::BodyType::Dynamic);
        rigid->AddForceAtPosition(d * forceUp, targetPos);
        rigid->AddTorque(torque);
    }
    Engine::Current().Destroy(Owner(), 2.0f);
}

}  // namespace VarnelGames
