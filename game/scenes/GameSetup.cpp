/*
 * Wires the game together in two stages. InstallGame runs once: it registers the overridable
 * types, makes the templates, sound jobs and shop entries, and registers a builder for each of the
 * two scenes. The gameplay builder then runs at every load of its scene, making new objects but
 * handing them those same shared templates and clips. Inside it the order matters, since the run
 * controller at the end takes the target and a part of the screen built before it.
 */
#include "game/scenes/GameSetup.h"

#include <memory>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingOverrides.h"
#include "engine/jobs/JobPool.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include "game/playfield/DynamicKnifeController.h"
#include "game/playfield/PlayerController.h"
#include "game/playfield/TargetController.h"
#include "game/run/GameManager.h"
#include "game/scenes/GameScreenBuilder.h"
#include "game/scenes/GameTemplates.h"
#include "game/scenes/Layout.h"
#include "game/scenes/SceneBackdrop.h"
#include "game/scenes/ShopSceneBuilder.h"
#include "game/screens/UIManager.h"
#include "game/services/AdManager.h"
#include "game/services/CoinManager.h"
#include "game/services/DailyRewardManager.h"
#include "game/services/ProgressSaver.h"
#include "game/services/ShareManager.h"
#include "game/services/SoundManager.h"
#include "game/services/StateManager.h"
#include "game/sound/SoundSynth.h"

namespace VarnelGames {

using engine::Vector2;
using engine::Vector3;

namespace {
// Every clip made before the first scene: a run that no one hears has nothing to spread.
SoundJobs MadeNow() {
    // The pool lives only as long as this call, so Drain has to come before the return: the jobs
    // handed back are then finished ones, and nothing is left queued in a pool that is gone.
    engine::JobPool here(engine::JobPool::Mode::Inline);
    SoundJobs jobs = SoundSynth::Start(here);
    here.Drain();
    return jobs;
}
}  // namespace

void InstallGame(engine::Engine& engine, const GameContent& content, std::optional<SoundJobs> sounds) {
    engine.Overrides().RegisterType<GameManager>();
    engine.Overrides().RegisterType<TargetController>();
    engine.Overrides().RegisterType<DynamicKnifeController>();
    engine.Overrides().RegisterType<ShareManager>();
    engine.Overrides().RegisterType<CoinManager>();
    engine.Overrides().RegisterType<AdManager>();
    engine.Overrides().RegisterType<DailyRewardManager>();
    engine::Sprite::SetArtFolder(content.artFolder);
    auto templates = std::make_shared<GameTemplates>(GameTemplates::Create(engine));
    // Made once at start-up; every load of the scene hands the same clips to its sound service.
    auto made = std::make_shared<const SoundJobs>(sounds ? std::move(*sounds) : MadeNow());
    // The knives' shop entries, made once like the other templates.
    auto knives = std::make_shared<const std::vector<engine::Ref<engine::SceneObject>>>(
        ShopSceneBuilder::CreateEntryTemplates(engine, content.knives));
    // The builder runs long after InstallGame has returned, so what it captures must still exist
    // then. The three shared pointers are captured by value and keep their objects alive for as
    // long as the builder is registered; content is captured by reference and relies on the caller
    // to keep it.
    engine.RegisterScene(kGameplayScene, [&content, templates, made, knives](engine::Engine& e) {
        BuildGameplayScene(e, content, *templates, *made);
        ShopSceneBuilder::AddCharacterManager(e, *knives);
    });
    engine.RegisterScene(kCharacterScene,
                         [](engine::Engine& e) { ShopSceneBuilder::BuildCharacterScene(e); });
}

namespace {

// Makes the target with its picture, collider and controller, then hangs the four pieces under it
// and lists their bodies in the controller, which is returned for the run controller to hold.
TargetController& BuildTarget(engine::Engine& engine) {
    engine::SceneObject& target = engine.CreateObject("Target");
    target.GetTransform().SetPosition(Vector3(Layout::kTargetPosition));
    target.AddComponent<engine::SpriteRenderer>(engine::Sprite("target", Layout::kTargetPictureSize),
                                                Layout::kTargetOrder);
    target.AddComponent<engine::CircleCollider2D>().radius = Layout::kTargetRadius;
    TargetController& control = target.AddComponent<TargetController>();
    // Four quarters, inactive until the break; each falls under gravity once released.
    const Vector2 corners[] = {{0.55f, 0.55f}, {-0.55f, 0.55f}, {-0.55f, -0.55f}, {0.55f, -0.55f}};
    // Names count from 1 while corners counts from 0: i = 0 makes TargetPiece1 with the picture
    // target_piece_1 at the upper right, i = 1 makes TargetPiece2 at the upper left, and so on
    // anticlockwise. A reordered corners array would put the pictures in the wrong quarters.
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& piece = engine.CreateObject("TargetPiece" + std::to_string(i + 1));
        piece.GetTransform().SetParent(&target.GetTransform(), false);
        // The corner is an offset from the parent set just above, so the pieces stay 0.55 to each
        // side of the target's centre wherever kTargetPosition puts it.
        piece.GetTransform().SetLocalPosition(Vector3(corners[i]));
        piece.AddComponent<engine::SpriteRenderer>(
            engine::Sprite("target_piece_" + std::to_string(i + 1), Layout::kPieceSize), Layout::kPieceOrder);
        auto& body = piece.AddComponent<engine::RigidBody2D>();
        body.SetBodyType(engine::BodyType::Dynamic);
        control.brokenPieces.emplace_back(&body);
        piece.SetActive(false);
    }
    return control;
}

}  // namespace

void BuildGameplayScene(engine::Engine& engine, const GameContent& content, const GameTemplates& templates,
                        const SoundJobs& sounds) {
    engine.CreateObject("StateManager").AddComponent<StateManager>();
    engine.CreateObject("ProgressSaver").AddComponent<ProgressSaver>();
    engine.CreateObject("ShareManager").AddComponent<ShareManager>();

    // Sound: the service and the one audio player that sounds its effects and music.
    engine::SceneObject& soundObject = engine.CreateObject("SoundManager");
    soundObject.AddComponent<engine::AudioPlayer>();
    SoundManager& sound = soundObject.AddComponent<SoundManager>();
    // Pairs each sound record of the service with its clip job. Only the first entry names
    // std::pair; the bare braces after it take their type from that one, so whichever entry stands
    // first must spell it out. The loop copies each pair, but record is a pointer, so the writes
    // land in the service itself.
    for (auto [record, clip] : {std::pair{&sound.background, sounds.background},
                                {&sound.button, sounds.button},
                                {&sound.throwKnife, sounds.throwKnife},
                                {&sound.hitTarget, sounds.hitTarget},
                                {&sound.hitCoin, sounds.hitCoin},
                                {&sound.finishState, sounds.finishState},
                                {&sound.bossExplode, sounds.bossExplode},
                                {&sound.gameOver, sounds.gameOver},
                                {&sound.rewarded, sounds.rewarded},
                                {&sound.unlock, sounds.unlock},
                                {&sound.tick, sounds.tick}}) {
        // A finished clip goes straight into the record. One still being made leaves its job there
        // instead, so building the scene does not wait for the synthesis; a later load finds more
        // of them ready.
        if (clip.Ready()) {
            record->clip = clip.Get();
        } else {
            record->making = clip;
        }
    }
    engine.CreateObject("CoinManager").AddComponent<CoinManager>();
    engine.CreateObject("DailyRewardManager").AddComponent<DailyRewardManager>();
    engine.CreateObject("AdManager").AddComponent<AdManager>();

    SceneBackdrop::Build(engine);

    TargetController& target = BuildTarget(engine);

    // While this runs, the cover's colour is chosen by GameManager::IsRestart(), before this
    // scene's GameManager is created below, so that answer cannot depend on the new component.
    UIManager& screen = GameScreenBuilder::Build(engine);

    engine.CreateObject("Player").AddComponent<PlayerController>();

    // The fields are filled only after AddComponent has returned, so nothing GameManager does
    // while being added can count on them.
    GameManager& run = engine.CreateObject("GameManager").AddComponent<GameManager>();
    run.listSavedState = content.stages.savedStates;
    run.listNormalStateConfig = content.stages.normal;
    run.listBossStateConfig = content.stages.bosses;
    run.targetControl = &target;
    run.dynamicKnifeTemplate = templates.dynamicKnife;
    run.knifeIconTemplate = templates.knifeIcon;
    // The icon column was stored in the screen by GameScreenBuilder::Build, which therefore has to
    // run first.
    run.knifeCountUI = screen.knifeCountUI;
    run.hitTargetParticleTemplate = templates.hitTargetParticle;
    run.coinExplodeParticleTemplate = templates.coinExplodeParticle;
    run.bossExplodeParticleTemplate = templates.bossExplodeParticle;
    run.coinTemplate = templates.coin;
    run.staticKnifeTemplate = templates.staticKnife;
    run.obstacleTemplate = templates.obstacle;
}

}  // namespace VarnelGames
