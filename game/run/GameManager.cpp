#include "game/run/GameManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIImage.h"

#include "game/playfield/CoinController.h"
#include "game/playfield/DynamicKnifeController.h"
#include "game/playfield/TargetController.h"
#include "game/screens/UIManager.h"
#include "game/services/AdManager.h"
#include "game/services/CharacterManager.h"
#include "game/services/CoinManager.h"
#include "game/services/ShareManager.h"
#include "game/services/SoundManager.h"
#include "game/services/StateManager.h"

namespace VarnelGames {

using engine::Engine;
using engine::Platform;
using engine::Random;

namespace {
// Far more than any screen's PNG: a file this large in its place is no screenshot of ours.
constexpr std::uintmax_t kLargestScreenshotBytes = 256u * 1024u * 1024u;
}  // namespace

void GameManager::ResetProcessState() {
    isRestart = false;
    isPlayMusic = false;
}

void GameManager::Awake() { engine::ClaimNewestInstance(instance, *this); }

void GameManager::OnDestroy() { engine::ReleaseInstance(instance, *this); }

void GameManager::Start() {
    Engine::Current().SetTargetFrameRate(60);
    PrepareGame();
}

void GameManager::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("reviveWaitTime", reviveWaitTime);
    v.Field("testingNormalState", testingNormalState);
    v.Field("testingBossState", testingBossState);
    v.Field("knifeDelayTime", knifeDelayTime);
    v.Field("knifeThrowSpeed", knifeThrowSpeed);
    v.Field("hitTargetParticleTemplate", hitTargetParticleTemplate);
    v.Field("coinExplodeParticleTemplate", coinExplodeParticleTemplate);
    v.Field("bossExplodeParticleTemplate", bossExplodeParticleTemplate);
    v.Field("coinTemplate", coinTemplate);
    v.Field("staticKnifeTemplate", staticKnifeTemplate);
    v.Field("obstacleTemplate", obstacleTemplate);
}

void GameManager::SetGameState(VarnelGames::GameState state) {
    if (state == gameState) return;
    gameState = state;
    Engine::Current().Emit("state", {{"state", std::string(GameStateName(state))}});
    GameStateChanged.Raise(state);
}

// --- the run ------------------------------------------------------------------------------

void GameManager::PrepareGame() {
    SetGameState(VarnelGames::GameState::Prepare);
    // The knives of this stage show the one chosen in the shop: the picture of its entry's
    // first child, given to the template that every knife of the stage is copied from.
    if (CharacterManager* shop = CharacterManager::Instance(); shop && dynamicKnifeTemplate) {
        engine::SceneObject* entry = shop->SelectedCharacter();
        auto* knife = dynamicKnifeTemplate->GetComponent<engine::SpriteRenderer>();
        if (entry && knife && entry->GetTransform().ChildCount() > 0) {
            if (auto* image = entry->GetTransform().GetChild(0)->Owner().GetComponent<engine::UIImage>()) {
                knife->sprite = image->sprite;
            }
        }
    }
    isRevived = false;
    isBossState = false;
    ComputeKnifePosition();
    PrepareSlots();
    PrepareBossSavePoint();
    HandleState();
    // Taps stay ignored for a second, unless the first knife's arrival releases them earlier.
    disableTouch = true;
    StartTask(EnableTouch(1.0f));
}

void GameManager::PrepareBossSavePoint() {
    auto& prefs = Platform::Prefs();
    if (auto point = Stages().BossSavePoint(prefs.GetInt(BossState_PPK, 0), PlayerStage()))
        prefs.SetInt(BossState_PPK, *point);
}

int32_t GameManager::PlayerStage() const {
    StateManager* stages = StateManager::Instance();
    int32_t current = stages ? stages->CurrentState() : 0;
    return current > 0 ? current : SavePoint();
}

int32_t GameManager::SavePoint() const {
    return Stages().SavePoint(Platform::Prefs().GetInt(StateSavedPoint_PPK, 1));
}

void GameManager::HandleState() {
    StateManager* stages = StateManager::Instance();
    auto& prefs = Platform::Prefs();
    const StagePicker picker = Stages();

    if (testingNormalState > 0) {
        stages->ResetState();
        stages->AddState(testingNormalState);
    } else if (testingBossState > 0) {
        if (const BossStateConfig* boss = picker.FindBoss(testingBossState)) CreateBossState(*boss);
        return;
    } else {
        int32_t bossSaved = prefs.GetInt(BossState_PPK, 0);
        if (stages->CurrentState() == bossSaved) {
            // The stage counter is not touched: a boss carries the number of the stage before it.
            if (const BossStateConfig* boss = picker.FindBoss(bossSaved)) {
                CreateBossState(*boss);
                return;
            }
        }
        if (stages->CurrentState() == 0) {
            int32_t stored = prefs.GetInt(StateSavedPoint_PPK, 1);
            int32_t point = SavePoint();
            if (point != stored) {
                std::cerr << "whirlwood: the stored save point " << stored
                          << " is not a stage the records can play; play resumes at stage " << point << "\n";
                prefs.SetInt(StateSavedPoint_PPK, point);
            }
            stages->AddState(point);
        } else if (picker.FindNormal(int64_t{stages->CurrentState()} + 1)) {
            stages->AddState(1);
        } else {
            // Past the very last stage the records know: it is played again.
            stages->AddState(0);
        }
    }
    if (const NormalStateConfig* record = picker.FindNormal(stages->CurrentState())) CreateState(*record);
}

void GameManager::PlayingGame() {
    SetGameState(VarnelGames::GameState::Playing);
    if (!isPlayMusic) {
        isPlayMusic = true;
        StartTask(PlayBackgroundMusic(0.5f));
    }
    MoveKnifeToKnifePosition();
}

void GameManager::GameOver() {
    SetGameState(VarnelGames::GameState::GameOver);
    StartTask(PauseBackgroundMusic(0.5f));
    isRestart = true;
    isPlayMusic = false;
    StateManager::Instance()->ResetState();
}

void GameManager::FinishState() {
    SetGameState(VarnelGames::GameState::FinishState);
    isRestart = true;
    StateManager* stages = StateManager::Instance();
    auto& prefs = Platform::Prefs();
    int32_t current = stages->CurrentState();
    if (testingNormalState == 0 &&
        std::find(listSavedState.begin(), listSavedState.end(), current) != listSavedState.end()) {
        prefs.SetInt(StateSavedPoint_PPK, current);
    }
    SoundManager* sound = SoundManager::Instance();
    if (!isBossState) {
        if (sound) sound->PlaySound(sound->finishState, true, 1.0f);
        return;
    }
    if (sound) sound->PlaySound(sound->bossExplode, true, 1.0f);
    if (testingBossState != 0) return;
    if (auto next = Stages().BossSavePointAfterWin(prefs.GetInt(BossState_PPK, 0)))
        prefs.SetInt(BossState_PPK, *next);
}

void GameManager::Revive() { SetGameState(VarnelGames::GameState::Revive); }

void GameManager::ReviveOrGameOver() {
    AdManager* ads = AdManager::Instance();
    if (gameState == VarnelGames::GameState::Playing && !isRevived && ads && ads->CanShowRewardedAd()) {
        Revive();
        return;
    }
    GameOver();
}

void GameManager::SetContinueGame() {
    isRevived = true;
    ++knifeCount;
    if (UIManager* ui = UIManager::Instance())
        ui->UpdateKnifesImg(knifeCount, knifeDisableColor, knifeEnableColor);
    PlayingGame();
}

void GameManager::LoadScene(std::string sceneName, float delay) {
    // Refused now, where the mistake is made, rather than when the wait is over.
    if (!Engine::Current().HasScene(sceneName)) {
        std::cerr << "whirlwood: no scene named '" << sceneName << "' to load\n";
        return;
    }
    StartTask(LoadingScene(std::move(sceneName), delay));
}

engine::FrameTask GameManager::LoadingScene(std::string sceneName, float delay) {
    co_await engine::Seconds{delay};
    Engine::Current().LoadScene(sceneName);
}

engine::FrameTask GameManager::EnableTouch(float delay) {
    co_await engine::Seconds{delay};
    disableTouch = false;
}

// --- background music ---------------------------------------------------------------------

engine::FrameTask GameManager::PlayBackgroundMusic(float delay) {
    co_await engine::Seconds{delay};
    SoundManager* sound = SoundManager::Instance();
    if (sound && sound->background.HasClip()) sound->PlayMusic(sound->background, true);
}

engine::FrameTask GameManager::PauseBackgroundMusic(float delay) {
    co_await engine::Seconds{delay};
    // Despite the name the music stops: the next run starts it from its beginning.
    SoundManager* sound = SoundManager::Instance();
    if (sound && sound->background.HasClip()) sound->StopMusic();
}

// --- building a stage ---------------------------------------------------------------------

void GameManager::CreateState(NormalStateConfig o) {
    Random& random = Random::Shared();
    knifeCount = random.Range(o.MinKnifeNumber, o.MaxKnifeNumber);
    CreateKnifeCountImages();
    listLerpType = o.LerpTypes;
    targetRotatingSpeed =
        static_cast<float>(random.Range(o.MinTargetRotatingSpeed, o.MaxTargetRotatingSpeed));
    CreateKnifeSupply();
    random.InitState(Platform::GetClock().TickCount());
    int32_t coins = random.Value() <= o.CoinFrequency ? random.Range(o.minCoinNumber, o.maxCoinNumber) : 0;
    int32_t staticKnives = random.Value() <= o.StaticKnifeFrequency
                               ? random.Range(o.minStaticKnifeNumber, o.maxStaticKnifeNumber)
                               : 0;
    int32_t obstacles =
        random.Value() <= o.ObstacleFrequency ? random.Range(o.minObstacleNumber, o.maxObstacleNumber) : 0;
    const RimSlots::Counts fitted = FitObjects({coins, staticKnives, obstacles});
    EmitStage("", fitted.coins, fitted.staticKnives, fitted.obstacles);
    StartTask(CreateObjects(fitted.coins, fitted.staticKnives, fitted.obstacles));
}

void GameManager::CreateBossState(BossStateConfig o) {
    isBossState = true;
    if (targetControl) targetControl->SetTargetSprite(o.BossSprite);
    knifeCount = o.KnifeNumber;
    CreateKnifeCountImages();
    if (UIManager* ui = UIManager::Instance()) ui->SetBossName(o.BossName);
    targetRotatingSpeed = static_cast<float>(Random::Shared().Range(o.MinRotatingSpeed, o.MaxRotatingSpeed));
    listLerpType = o.LerpTypes;
    CreateKnifeSupply();
    const RimSlots::Counts fitted = FitObjects({o.CoinNumber, o.StaticKnifeNumber, o.ObstacleNumber});
    EmitStage(o.BossName, fitted.coins, fitted.staticKnives, fitted.obstacles);
    StartTask(CreateObjects(fitted.coins, fitted.staticKnives, fitted.obstacles));
}

RimSlots::Counts GameManager::FitObjects(RimSlots::Counts wanted) const {
    return rim.Fit(wanted, static_cast<bool>(coinTemplate), static_cast<bool>(staticKnifeTemplate),
                   static_cast<bool>(obstacleTemplate));
}

engine::FrameTask GameManager::CreateObjects(int32_t coinNumber, int32_t staticKnifeNumber,
                                             int32_t obstacleNumber) {
    const std::pair<int32_t, const char*> kinds[] = {
        {coinNumber, "coin"}, {staticKnifeNumber, "knife"}, {obstacleNumber, "obstacle"}};
    const engine::Ref<engine::SceneObject>* originals[] = {&coinTemplate, &staticKnifeTemplate,
                                                           &obstacleTemplate};
    for (size_t kind = 0; kind < std::size(kinds); ++kind) {
        for (int32_t i = 0; i < kinds[kind].first; ++i) {
            // Templates outlive scene loads, but the counts were fitted to the slots at the start.
            const engine::SceneObject* original = originals[kind]->Get();
            if (!original || rim.Free().empty()) break;
            PlaceObject(*original, kinds[kind].second);
            // Play pressed on the home screen before the rim is complete: the rest is placed at
            // once, before the first knife can be thrown at a rim still filling up.
            if (gameState == VarnelGames::GameState::Prepare) co_await engine::NextFrame{};
        }
    }
    // A Play pressed while the objects were placed has shown the target already: it stays shown.
    if (targetControl && gameState == VarnelGames::GameState::Prepare) targetControl->SetRenderers(false);
    // Play starts by itself from the stage's preparation only, never again in a stage already
    // played or finished.
    if (isRestart && gameState == VarnelGames::GameState::Prepare) PlayingGame();
}

void GameManager::PlaceObject(const engine::SceneObject& original, const char* kind) {
    const int k = Random::Shared().Range(0, static_cast<int>(rim.Free().size()));
    engine::Transform* target = targetControl ? &targetControl->GetTransform() : nullptr;
    const RimSlots::Placement placed =
        rim.Place(static_cast<size_t>(k), target ? target->Position().XY() : rim.Centre(),
                  target ? target->EulerAngles().z : rim.Angle());
    Engine& e = Engine::Current();
    e.Instantiate(original, {placed.position.x, placed.position.y, 0.0f}, {0.0f, 0.0f, placed.turn}, target);
    if (e.Trace().Enabled()) e.Emit("placed", {{"kind", kind}, {"angle", placed.traceAngle}});
}

engine::FrameTask GameManager::CreatingCoins(int32_t coinNumber, float delay) {
    co_await engine::Seconds{delay};
    engine::Camera* camera = engine::Camera::Main();
    const float leftX = camera ? camera->ViewportToWorldPoint({0.4f, 0.0f, 0.0f}).x : 0.0f;
    const float rightX = camera ? camera->ViewportToWorldPoint({0.9f, 0.0f, 0.0f}).x : 0.0f;
    const float y = camera ? camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f}).y : 0.0f;
    Random& random = Random::Shared();
    for (int32_t i = 0; i < coinNumber; ++i) {
        random.InitState(Platform::GetClock().TickCount());
        const float x = random.RangeFloat(leftX, rightX);
        if (const engine::SceneObject* original = coinTemplate.Get()) {
            engine::SceneObject& coin =
                Engine::Current().Instantiate(*original, {x, y, 0.0f}, {0.0f, 0.0f, 0.0f});
            if (auto* control = coin.GetComponent<CoinController>()) control->PlayRewardCoinsEffect();
        }
        if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(1);
        co_await engine::NextFrame{};
    }
}

void GameManager::CreateCoinsForReward(int32_t coinNumber, float delay) {
    if (UIManager* ui = UIManager::Instance()) ui->DisableGameOverUI();
    StartTask(CreatingCoins(coinNumber, delay));
}

// --- knife supply and throw input -----------------------------------------------------------

void GameManager::ComputeKnifePosition() {
    engine::Camera* camera = engine::Camera::Main();
    engine::SceneObject* knife = dynamicKnifeTemplate.Get();
    if (!camera || !knife) return;
    auto* box = knife->GetComponent<engine::BoxCollider2D>();
    // On a phone whose gesture bar lies over the view (the bars beside a 9:16 view usually take
    // it), the knife waits just above the bar, where the thumb can see it; never so far up that
    // the throw's reach to the target changes much.
    engine::UIEventSystem& ui = engine::UIEventSystem::Of(engine::Engine::Current());
    const float safeBottom = ui.PixelsToView(ui.CurrentMetrics().safePixels).y;
    const float lift = std::clamp(std::isfinite(safeBottom) ? safeBottom : 0.0f, 0.0f, kMostKnifeLift);
    engine::Vector2 bottom = camera->ViewportToWorldPoint({0.5f, lift, 0.0f}).XY();
    knifePosition = bottom + engine::Vector2::Up() * ((box ? box->size.y : 0.0f) / 2.0f);
}

void GameManager::PrepareSlots() {
    rim.Clear();
    if (!targetControl) return;
    auto* circle = targetControl->CircleCollider();
    if (!circle) return;
    engine::Transform& t = targetControl->GetTransform();
    rim.Take(t.Position().XY(), circle->radius, t.EulerAngles().z);
}

void GameManager::CreateKnifeSupply() {
    engine::SceneObject* knife = dynamicKnifeTemplate.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!knife || !camera) return;
    engine::Vector3 spawn = camera->ViewportToWorldPoint({0.5f, -0.1f, 0.0f});
    Engine& e = Engine::Current();
    for (int32_t i = 0; i < knifeCount; ++i) {
        engine::SceneObject& copy = e.Instantiate(*knife, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        copy.GetTransform().SetPosition({spawn.x, spawn.y, 0.0f});
        listDynamicKnifeControl.emplace_back(copy.GetComponent<DynamicKnifeController>());
        copy.SetActive(false);
    }
}

void GameManager::CreateKnifeCountImages() {
    engine::SceneObject* icon = knifeIconTemplate.Get();
    engine::SceneObject* container = knifeCountUI.Get();
    if (icon && container) {
        Engine& e = Engine::Current();
        for (int32_t i = 0; i < knifeCount; ++i) {
            e.Instantiate(*icon, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 20.0f}, &container->GetTransform());
        }
    }
    if (UIManager* ui = UIManager::Instance())
        ui->UpdateKnifesImg(knifeCount, knifeDisableColor, knifeEnableColor);
}

void GameManager::MoveKnifeToKnifePosition() {
    size_t index = static_cast<size_t>(knifeCount - 1);
    if (knifeCount < 1 || index >= listDynamicKnifeControl.size()) return;
    currentDynamicKnifeControl = listDynamicKnifeControl[index];
    DynamicKnifeController* knife = currentDynamicKnifeControl.Get();
    if (!knife) return;
    knife->Owner().SetActive(true);
    knife->MoveToPosition(knifePosition, knifeDelayTime);
    StartTask(EnableTouch(knifeDelayTime + 0.01f));
}

DynamicKnifeController* GameManager::ThrowableKnife() const {
    if (gameState != VarnelGames::GameState::Playing || disableTouch || knifeCount < 1) return nullptr;
    DynamicKnifeController* knife = currentDynamicKnifeControl.Get();
    // A knife that is flying, sliding in or falling is not in the ready position: a tap then
    // must not throw it again or lower the count for it.
    if (!knife || !knife->Owner().ActiveInHierarchy() || !knife->IsResting()) return nullptr;
    return knife;
}

bool GameManager::ThrowAsked() {
    const engine::Input& input = Engine::Current().GetInput();
    // A press that a button or an advert took was meant for it, not for the knife.
    if (input.GetPointerDown() && !input.PointerTakenByWidget()) return true;
    // On a desktop the space bar, the enter keys and a gamepad's A throw too, unless the key
    // pressed the default button of a panel on screen.
    if (input.KeysTakenByWidget()) return false;
    return input.GetKeyDown("space") || input.GetKeyDown("return") || input.GetKeyDown("keypad_enter") ||
           input.GetKeyDown("pad_a");
}

void GameManager::Update() {
    if (!ThrowAsked()) return;
    DynamicKnifeController* knife = ThrowableKnife();
    if (!knife) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->throwKnife, true, 1.0f);
    disableTouch = true;
    --knifeCount;
    Engine::Current().Emit("throw", {{"knivesLeft", knifeCount}});
    knife->MoveUp(knifeThrowSpeed);
    if (UIManager* ui = UIManager::Instance())
        ui->UpdateKnifesImg(knifeCount, knifeDisableColor, knifeEnableColor);
}

// --- effects ------------------------------------------------------------------------------

void GameManager::PlayHitTargetParticle(engine::Vector2 pos) {
    PlayPooled(hitEffects, hitTargetParticleTemplate, pos, "hit");
}

void GameManager::PlayCoinExplodeParticle(engine::Vector2 pos) {
    PlayPooled(coinEffects, coinExplodeParticleTemplate, pos, "coin");
}

void GameManager::PlayBossExplodeParticle(engine::Vector2 pos) {
    engine::SceneObject* source = bossExplodeParticleTemplate.Get();
    if (!source || !source->GetComponent<engine::ParticleSystem>()) return;
    engine::SceneObject& copy =
        Engine::Current().Instantiate(*source, {pos.x, pos.y, 0.0f}, {0.0f, 0.0f, 0.0f});
    copy.GetTransform().SetPosition({pos.x, pos.y, 0.0f});
    // Never pooled: put away after its play, and gone with the scene.
    Engine::Current().Emit("particle", {{"kind", "boss"}, {"reused", false}});
    StartTask(PlayParticle(copy.GetComponent<engine::ParticleSystem>()));
}

void GameManager::PlayPooled(EffectPool& pool, const engine::Ref<engine::SceneObject>& source,
                             engine::Vector2 pos, const char* kind) {
    const EffectPool::Fetched fetched = pool.Fetch(source);
    engine::ParticleSystem* par = fetched.effect;
    if (!par) return;
    engine::Transform& t = par->GetTransform();
    t.SetPosition({pos.x, pos.y, 0.0f});
    // Half a turn about x: the burst's up is the world's down, so a hit at the target's lowest
    // point sprays out of the wood towards the thrower.
    t.SetEulerAngles({180.0f, 0.0f, 0.0f});
    par->Owner().SetActive(true);
    Engine& e = Engine::Current();
    if (e.Trace().Enabled()) e.Emit("particle", {{"kind", kind}, {"reused", !fetched.made}});
    StartTask(PlayParticle(par));
}

engine::FrameTask GameManager::PlayParticle(engine::Ref<engine::ParticleSystem> par) {
    engine::ParticleSystem* playing = par.Get();
    if (!playing) co_return;
    playing->Play();
    float wait = playing->startLifetimeMultiplier;
    co_await engine::Seconds{wait >= 0.0f ? wait : 0.0f};  // NaN too
    // A pooled effect is free again from here.
    if (engine::ParticleSystem* done = par.Get()) done->Owner().SetActive(false);
}

engine::Image GameManager::LoadedScrenshot() const {
    ShareManager* share = ShareManager::Instance();
    // No capture since the app started, or the last one never reached its file: no picture,
    // rather than whatever an older run left there.
    if (!share || !share->AwaitScreenshot() || share->ScreenshotPath().empty()) return {};
    // The pixels captured, while the file still holds them: the same picture, without decoding
    // the file again inside the frame that shows it.
    if (engine::Image kept = share->KeptScreenshot(); !kept.Empty()) return kept;
    std::filesystem::path file = share->ScreenshotPath();
    auto bytes = engine::Folders::ReadAllBytes(file, kLargestScreenshotBytes);
    if (!bytes) return {};
    return engine::Image::FromPngBytes(*bytes);
}

void GameManager::EmitStage(const std::string& bossName, int32_t coins, int32_t staticKnives,
                            int32_t obstacles) {
    Engine& e = Engine::Current();
    if (!e.Trace().Enabled()) return;
    StateManager* stages = StateManager::Instance();
    int32_t number = stages->CurrentState();
    int32_t highest = stages->HighestState();
    if (isBossState) {
        e.Emit("stage", {{"number", number},
                         {"highest", highest},
                         {"boss", true},
                         {"bossName", bossName},
                         {"knives", knifeCount},
                         {"speed", targetRotatingSpeed},
                         {"coins", coins},
                         {"staticKnives", staticKnives},
                         {"obstacles", obstacles}});
    } else {
        e.Emit("stage", {{"number", number},
                         {"highest", highest},
                         {"boss", false},
                         {"knives", knifeCount},
                         {"speed", targetRotatingSpeed},
                         {"coins", coins},
                         {"staticKnives", staticKnives},
                         {"obstacles", obstacles}});
    }
}

}  // namespace VarnelGames
