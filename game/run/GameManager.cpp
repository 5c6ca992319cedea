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
    int32_t saved = prefs.GetInt(BossState_PPK, 0);
    if (saved == 0) {
        if (!listBossStateConfig.empty())
            prefs.SetInt(BossState_PPK, listBossStateConfig.front().FinishedState);
        return;
    }
    if (saved > 0 && FindBoss(saved)) return;
    // Wide enough to negate any stored value.
    int64_t beaten = saved < 0 ? -int64_t{saved} : 0;
    // A boss is fought only right after its own stage: one behind the stage the player is at can
    // never be met, and naming it would keep every later boss away for good.
    int64_t from = PlayerStage();
    if (saved < 0 && FindBoss(beaten)) {
        // A negative value remembers the last boss there was when it was beaten (see
        // FinishState). Nothing after it yet: it stays. Bosses added after it since: the first of
        // them still ahead is next, and the beaten one does not come back when play resumes
        // before it.
        auto added = [beaten](const BossStateConfig& boss) { return boss.FinishedState > beaten; };
        if (std::none_of(listBossStateConfig.begin(), listBossStateConfig.end(), added)) return;
        from = std::max(from, beaten + 1);
    }
    // Otherwise the save point names a boss the records no longer hold (renumbered or removed
    // since it was stored).
    for (const auto& boss : listBossStateConfig) {
        if (boss.FinishedState >= from) {
            prefs.SetInt(BossState_PPK, boss.FinishedState);
            return;
        }
    }
    if (!listBossStateConfig.empty()) prefs.SetInt(BossState_PPK, -listBossStateConfig.back().FinishedState);
}

int32_t GameManager::PlayerStage() const {
    StateManager* stages = StateManager::Instance();
    int32_t current = stages ? stages->CurrentState() : 0;
    return current > 0 ? current : SavePoint();
}

int32_t GameManager::SavePoint() const {
    auto& prefs = Platform::Prefs();
    int32_t saved = prefs.GetInt(StateSavedPoint_PPK, 1);
    if (FindNormal(saved)) return saved;
    // A stored save point the records cannot play (0, negative, past the last stage): the latest
    // save point of the records that does not lie beyond it, else stage 1.
    int32_t fallback = 1;
    for (int32_t point : listSavedState) {
        if (point <= saved && point > fallback && FindNormal(point)) fallback = point;
    }
    return fallback;
}

const NormalStateConfig* GameManager::FindNormal(int64_t stage) const {
    for (const auto& record : listNormalStateConfig) {
        if (record.MinState <= stage && stage < record.MaxState) return &record;
    }
    return nullptr;
}

const BossStateConfig* GameManager::FindBoss(int64_t finishedState) const {
    for (const auto& boss : listBossStateConfig) {
        if (boss.FinishedState == finishedState) return &boss;
    }
    return nullptr;
}

void GameManager::HandleState() {
    StateManager* stages = StateManager::Instance();
    auto& prefs = Platform::Prefs();

    if (testingNormalState > 0) {
        stages->ResetState();
        stages->AddState(testingNormalState);
    } else if (testingBossState > 0) {
        if (const BossStateConfig* boss = FindBoss(testingBossState)) CreateBossState(*boss);
        return;
    } else {
        int32_t bossSaved = prefs.GetInt(BossState_PPK, 0);
        if (stages->CurrentState() == bossSaved) {
            // The stage counter is not touched: a boss carries the number of the stage before it.
            if (const BossStateConfig* boss = FindBoss(bossSaved)) {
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
        } else if (FindNormal(int64_t{stages->CurrentState()} + 1)) {
            stages->AddState(1);
        } else {
            // Past the very last stage the records know: it is played again.
            stages->AddState(0);
        }
    }
    if (const NormalStateConfig* record = FindNormal(stages->CurrentState())) CreateState(*record);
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
    int32_t beaten = prefs.GetInt(BossState_PPK, 0);
    for (const auto& boss : listBossStateConfig) {
        if (boss.FinishedState > prefs.GetInt(BossState_PPK, 0)) {
            prefs.SetInt(BossState_PPK, boss.FinishedState);
            return;
        }
    }
    // The last boss is beaten. Keeping its number would bring it back at every load; the
    // negated number means "beaten, nothing after it yet", which no stage number ever equals.
    if (beaten > 0) prefs.SetInt(BossState_PPK, -beaten);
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
    if (sound && sound->background.clip) sound->PlayMusic(sound->background, true);
}

engine::FrameTask GameManager::PauseBackgroundMusic(float delay) {
    co_await engine::Seconds{delay};
    // Despite the name the music stops: the next run starts it from its beginning.
    SoundManager* sound = SoundManager::Instance();
    if (sound && sound->background.clip) sound->StopMusic();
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
    FitObjects(coins, staticKnives, obstacles);
    EmitStage("", coins, staticKnives, obstacles);
    StartTask(CreateObjects(coins, staticKnives, obstacles));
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
    int32_t coins = o.CoinNumber, staticKnives = o.StaticKnifeNumber, obstacles = o.ObstacleNumber;
    FitObjects(coins, staticKnives, obstacles);
    EmitStage(o.BossName, coins, staticKnives, obstacles);
    StartTask(CreateObjects(coins, staticKnives, obstacles));
}

void GameManager::FitObjects(int32_t& coins, int32_t& staticKnives, int32_t& obstacles) const {
    int64_t free = static_cast<int64_t>(listTargetPos.size());
    auto fit = [&free](int32_t& count, const engine::Ref<engine::SceneObject>& original) {
        count = original ? static_cast<int32_t>(std::clamp<int64_t>(count, 0, free)) : 0;
        free -= count;
    };
    fit(coins, coinTemplate);
    fit(staticKnives, staticKnifeTemplate);
    fit(obstacles, obstacleTemplate);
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
            if (!original || listTargetPos.empty()) break;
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
    const int k = Random::Shared().Range(0, static_cast<int>(listTargetPos.size()));
    const engine::Vector2 slot = listTargetPos[static_cast<size_t>(k)];
    engine::Transform* target = targetControl ? &targetControl->GetTransform() : nullptr;
    const engine::Vector2 c = target ? target->Position().XY() : slotsCentre;
    // The slots were taken before the target turned. A target that has turned since (play began
    // during placement) carries them along, so that no two objects meet on the rim.
    const float turn = (target ? target->EulerAngles().z - slotsAngle : 0.0f) * 0.017453292f;
    const engine::Vector2 s = slot - slotsCentre;
    const engine::Vector2 p = c + engine::Vector2{s.x * std::cos(turn) - s.y * std::sin(turn),
                                                  s.x * std::sin(turn) + s.y * std::cos(turn)};
    const engine::Vector2 d = (p - c).Normalized();
    // Turned so that the object's up axis points away from the centre.
    const float a = engine::Vector2::Angle(d, engine::Vector2::Up());
    const float z = p.x > c.x ? 360.0f - a : a;
    Engine& e = Engine::Current();
    e.Instantiate(original, {p.x, p.y, 0.0f}, {0.0f, 0.0f, z}, target);
    listTargetPos.erase(std::find(listTargetPos.begin(), listTargetPos.end(), slot));
    if (e.Trace().Enabled()) {
        // Counter-clockwise from the right, to a thousandth of a degree: 22.5, not 22.4999981.
        double angle =
            std::atan2(static_cast<double>(d.y), static_cast<double>(d.x)) * 180.0 / 3.14159265358979;
        if (angle < 0.0) angle += 360.0;
        angle = std::round(angle * 1000.0) / 1000.0;
        if (angle >= 360.0) angle -= 360.0;
        e.Emit("placed", {{"kind", kind}, {"angle", angle}});
    }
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
    listTargetPos.clear();
    if (!targetControl) return;
    auto* circle = targetControl->CircleCollider();
    if (!circle) return;
    float r = circle->radius;
    engine::Vector2 c = targetControl->GetTransform().Position().XY();
    slotsCentre = c;
    slotsAngle = targetControl->GetTransform().EulerAngles().z;
    using V = engine::Vector2;
    V up = V::Up(), down = V::Down(), left = V::Left(), right = V::Right();
    V a = (up + left).Normalized(), b = (up + right).Normalized();
    V d = (down + left).Normalized(), e = (down + right).Normalized();
    for (V dir : {up, down, left, right, a, b, d, e, (a + left).Normalized(), (a + up).Normalized(),
                  (b + right).Normalized(), (b + up).Normalized(), (d + left).Normalized(),
                  (d + down).Normalized(), (e + right).Normalized(), (e + down).Normalized()}) {
        listTargetPos.push_back(c + dir * r);
    }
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
    size_t before = listHitTargetParticle.size();
    engine::ParticleSystem* par = GetHitTargetParticle();
    PlayPooled(par, pos, "hit", listHitTargetParticle.size() == before);
}

void GameManager::PlayCoinExplodeParticle(engine::Vector2 pos) {
    size_t before = listcoinExplodeParticle.size();
    engine::ParticleSystem* par = GetCoinExplodeParticle();
    PlayPooled(par, pos, "coin", listcoinExplodeParticle.size() == before);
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

engine::ParticleSystem* GameManager::GetHitTargetParticle() {
    return FetchFree(listHitTargetParticle, hitTargetParticleTemplate);
}

engine::ParticleSystem* GameManager::GetCoinExplodeParticle() {
    return FetchFree(listcoinExplodeParticle, coinExplodeParticleTemplate);
}

engine::ParticleSystem* GameManager::FetchFree(std::vector<engine::Ref<engine::ParticleSystem>>& pool,
                                               const engine::Ref<engine::SceneObject>& source) {
    for (const auto& member : pool) {
        engine::ParticleSystem* par = member.Get();
        if (par && !par->Owner().ActiveInHierarchy()) return par;
    }
    // Every effect is busy: one more, made once and kept for the rest of the stage. A template
    // without a particle system would make a useless copy at every call.
    engine::SceneObject* made = source.Get();
    if (!made || !made->GetComponent<engine::ParticleSystem>()) return nullptr;
    engine::SceneObject& copy = Engine::Current().Instantiate(*made, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    auto* par = copy.GetComponent<engine::ParticleSystem>();
    pool.emplace_back(par);
    copy.SetActive(false);
    return par;
}

void GameManager::PlayPooled(engine::ParticleSystem* par, engine::Vector2 pos, const char* kind,
                             bool reused) {
    if (!par) return;
    engine::Transform& t = par->GetTransform();
    t.SetPosition({pos.x, pos.y, 0.0f});
    // Half a turn about x: the burst's up is the world's down, so a hit at the target's lowest
    // point sprays out of the wood towards the thrower.
    t.SetEulerAngles({180.0f, 0.0f, 0.0f});
    par->Owner().SetActive(true);
    Engine& e = Engine::Current();
    if (e.Trace().Enabled()) e.Emit("particle", {{"kind", kind}, {"reused", reused}});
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
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    if (error || size > kLargestScreenshotBytes) return {};
    auto bytes = engine::Folders::ReadAllBytes(file);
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
