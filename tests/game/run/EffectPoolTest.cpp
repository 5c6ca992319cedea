/*
 * Plays hit, coin and boss bursts in a running game and checks which effect objects are reused,
 * how long they stay active and where they stand. Most tests start a harness, bring it into play
 * and call the run's controller, then compare its pools with the "particle" lines of the trace. An
 * effect counts as busy while its owner is active, and that flag decides whether the next burst
 * reuses it or makes another. A reload replaces the controller, so references into its pools hold
 * for one stage. The final two tests use the pool alone, without a game around it.
 */
#include "game/run/EffectPool.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"

#include "game/scenes/Layout.h"
#include "game/services/ShareManager.h"

#include "tests/engine/platform/PlatformTestFolder.h"
#include "tests/game/playfield/PlayfieldFixture.h"

using engine::ParticleSystem;
using engine::Ref;
using engine::Vector2;
using VarnelGames::GameManager;
using VarnelGames::Layout;
namespace fs = std::filesystem;

namespace {

using Pool = std::vector<Ref<ParticleSystem>>;

// Member pointers let one test body run against both pooled kinds; `kind` is the name the trace
// writes between quotes.
struct PooledKind {
    const char* kind;
    void (GameManager::*play)(Vector2);
    const Pool& (GameManager::*pool)() const;
};

const PooledKind kPooled[] = {
    {"hit", &GameManager::PlayHitTargetParticle, &GameManager::ListHitTargetParticle},
    {"coin", &GameManager::PlayCoinExplodeParticle, &GameManager::ListCoinExplodeParticle},
};

// An empty reference counts as not busy, so a member whose object is gone reads as idle and
// doesn't crash the check.
bool Busy(const Ref<ParticleSystem>& p) { return p && p->Owner().ActiveSelf(); }

// Inactive objects count too, so an effect that was put away is still found; objects still listed
// but no longer alive are skipped.
int CountNamed(GameHarness& h, const std::string& name) {
    int n = 0;
    for (const auto& o : h.Engine().ActiveScene().Objects()) n += o->IsAlive() && o->Name() == name ? 1 : 0;
    return n;
}

}  // namespace

TEST(EffectPools, TwoBurstsAtOnceUseTwoEffectsAndALaterOneReusesTheFirst) {
    // Each kind gets its own harness, so the pool starts empty and the trace holds the bursts of
    // that kind alone.
    for (const PooledKind& k : kPooled) {
        GameHarness h(ThreeKnifeStages());
        StartPlaying(h);
        GameManager& run = RunCtl();
        // A reference, not a copy: the later size checks see the pool grow as bursts are played.
        const Pool& pool = (run.*k.pool)();
        EXPECT_TRUE(pool.empty()) << k.kind;
        (run.*k.play)({-1.0f, 1.0f});
        h.Frames(10);  // the first still busy
        (run.*k.play)({1.0f, 1.0f});
        ASSERT_EQ(pool.size(), 2u) << k.kind;
        EXPECT_NE(pool[0].Get(), pool[1].Get()) << k.kind;
        EXPECT_TRUE(Busy(pool[0]) && Busy(pool[1])) << k.kind;
        EXPECT_EQ(pool[1]->GetTransform().Position(), (engine::Vector3{1.0f, 1.0f, 0.0f})) << k.kind;
        // Half a turn about x flips the burst's y direction, so what would fly up flies down.
        EXPECT_EQ(pool[1]->GetTransform().EulerAngles(), (engine::Vector3{180.0f, 0.0f, 0.0f})) << k.kind;
        // By now the first burst is 70 frames old and the second 60; a hit burst, for one, is put
        // away in its 31st frame.
        h.Frames(60);  // both over
        EXPECT_FALSE(Busy(pool[0]) || Busy(pool[1])) << k.kind;
        ParticleSystem* first = pool[0].Get();
        (run.*k.play)({0.0f, -2.0f});
        EXPECT_EQ(pool.size(), 2u) << k.kind;
        EXPECT_TRUE(Busy(pool[0])) << k.kind;
        EXPECT_EQ(pool[0].Get(), first) << k.kind;
        EXPECT_EQ(first->GetTransform().Position(), (engine::Vector3{0.0f, -2.0f, 0.0f})) << k.kind;
        EXPECT_TRUE(first->IsPlaying()) << k.kind;
        std::string kind = std::string("\"") + k.kind + "\"";
        EXPECT_EQ(h.Field("particle", "kind"), (std::vector<std::string>{kind, kind, kind}));
        // The third burst finds the first effect idle again, hence false, false, true.
        EXPECT_EQ(h.Field("particle", "reused"), (std::vector<std::string>{"false", "false", "true"}));
    }
}

TEST(EffectPools, ABossExplosionIsMadeAnewEachTimeAndNeverPooled) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    GameManager& run = RunCtl();
    run.PlayBossExplodeParticle({0.5f, 2.5f});
    EXPECT_EQ(CountNamed(h, "BossExplodeParticle"), 1);
    // The first explosion is idle by the second call, so a pool would have handed it out again; a
    // count of 2 afterwards shows that a new one was made.
    h.Frames(120);  // well past its play
    run.PlayBossExplodeParticle({0.5f, 2.5f});
    EXPECT_EQ(CountNamed(h, "BossExplodeParticle"), 2);
    EXPECT_TRUE(run.ListHitTargetParticle().empty());
    EXPECT_TRUE(run.ListCoinExplodeParticle().empty());
    // The checks below rely on the scene listing the older explosion first.
    std::vector<ParticleSystem*> made;
    for (const auto& o : h.Engine().ActiveScene().Objects()) {
        if (o->IsAlive() && o->Name() == "BossExplodeParticle")
            made.push_back(o->GetComponent<ParticleSystem>());
    }
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FALSE(made[0]->Owner().ActiveSelf());  // put away after its play, not destroyed
    EXPECT_TRUE(made[1]->IsPlaying());
    EXPECT_EQ(made[1]->GetTransform().Position(), (engine::Vector3{0.5f, 2.5f, 0.0f}));
    EXPECT_EQ(made[1]->GetTransform().EulerAngles(), (engine::Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(h.Field("particle", "kind"), (std::vector<std::string>{"\"boss\"", "\"boss\""}));
    EXPECT_EQ(h.Field("particle", "reused"), (std::vector<std::string>{"false", "false"}));
}

TEST(EffectPools, AnEffectIsBusyForItsLifetimeMultiplierThenPutAway) {
    struct Row {
        float multiplier;  // 0: the hit burst as the game ships it
        int busyFrames;
    };
    // At 60 frames a second a multiplier of 0.25 lasts 0.25 * 60 = 15 frames and 1.0 lasts 60; the
    // first row's 30 frames are half a second.
    for (Row row : {Row{0.0f, 30}, Row{0.25f, 15}, Row{1.0f, 60}}) {
        GameHarness h(ThreeKnifeStages());
        StartPlaying(h);
        GameManager& run = RunCtl();
        if (row.multiplier > 0.0f) {
            // Set before the first burst, because the pool makes its effects from this template.
            run.hitTargetParticleTemplate->GetComponent<ParticleSystem>()->startLifetimeMultiplier =
                row.multiplier;
        }
        run.PlayHitTargetParticle({0.0f, 0.0f});
        const Pool& pool = run.ListHitTargetParticle();
        ASSERT_EQ(pool.size(), 1u);
        // The wait begins between frames: the first frame whose start reaches it puts it away.
        h.Frames(row.busyFrames);
        EXPECT_TRUE(Busy(pool[0])) << row.multiplier;
        h.Frames(1);
        EXPECT_FALSE(Busy(pool[0])) << row.multiplier;
        EXPECT_FALSE(pool[0]->IsPlaying()) << row.multiplier;
    }
}

TEST(EffectPools, AStuckKnifeBurstsAtItsSeatAndTheChipsFlyDownAwayFromTheTarget) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    ASSERT_TRUE(h.WaitUntilThrowable());
    h.Tap();
    while (h.Lines("stick").empty()) h.Frames(1);
    const Pool& pool = RunCtl().ListHitTargetParticle();
    ASSERT_EQ(pool.size(), 1u);
    // The lowest point of the target's rim, straight below its centre.
    Vector2 seat = Layout::kTargetPosition - Vector2{0.0f, Layout::kTargetRadius};
    EXPECT_EQ(pool[0]->GetTransform().Position(), (engine::Vector3{seat.x, seat.y, 0.0f}));
    EXPECT_EQ(h.Field("particle", "kind"), (std::vector<std::string>{"\"hit\""}));
    // Six frames let the chips leave the seat, so the strict comparison below can hold, while the
    // burst is still well within its 30 frames.
    h.Frames(6);
    // Without this the loop would pass on an empty list.
    ASSERT_FALSE(pool[0]->Particles().empty());
    for (const engine::Particle& p : pool[0]->Particles()) {
        EXPECT_LT(p.position.y, seat.y);
        EXPECT_LT(p.velocity.y, 0.0f);
    }
}

TEST(EffectPools, EachStageStartsWithEmptyPools) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    RunCtl().PlayHitTargetParticle({0.0f, 0.0f});
    RunCtl().PlayCoinExplodeParticle({0.0f, 0.0f});
    h.FinishAndReload();
    // The controller is fetched anew, since the one that played the bursts went with the old
    // scene.
    EXPECT_TRUE(RunCtl().ListHitTargetParticle().empty());
    EXPECT_TRUE(RunCtl().ListCoinExplodeParticle().empty());
    EXPECT_EQ(CountNamed(h, "HitTargetParticle"), 0);
}

namespace {

struct PlayedRun {
    std::vector<std::string> trace;
    std::vector<std::vector<engine::Particle>> bursts;  // every hit burst's particles, each frame
};

// Throws every knife of a stage, losing none, shares a screenshot on the way, and keeps what
// the run left: its trace and its hit bursts, frame by frame. Always in `folder`, so that the
// paths in the trace are the same.
PlayedRun PlayAStage(const fs::path& folder, bool drawEveryFrame) {
    // The harness keeps its preferences in this folder, so clearing it stops the second run from
    // resuming where the first left off.
    fs::remove_all(folder);
    fs::create_directories(folder);
    PlayedRun run;
    GameHarness h(ThreeKnifeStages(), folder, 1, HarnessScreen{180, 320, drawEveryFrame});
    // `run` is declared before the harness and so outlives the observer that writes into it.
    // Observing starts before play does, so the lines of the start are compared too.
    h.Engine().Trace().SetObserver([&run](const std::string& line) { run.trace.push_back(line); });
    StartPlaying(h);
    for (int frame = 0; frame < 240; ++frame) {
        // A tap is made only when a knife is ready and its throw is predicted not to fail, which
        // keeps the run from being lost.
        auto* ready = RunCtl().ThrowableKnife();
        if (ready && !ready->DecideThrow().fails) h.Tap();
        if (frame == 5) VarnelGames::ShareManager::Instance()->NativeShare();
        h.Frames(1);
        // The particles of the pool's members are joined in pool order, so a difference in order
        // between two runs shows up as well.
        std::vector<engine::Particle> now;
        for (const auto& p : RunCtl().ListHitTargetParticle()) {
            now.insert(now.end(), p->Particles().begin(), p->Particles().end());
        }
        run.bursts.push_back(std::move(now));
        if (RunCtl().GameState() == VarnelGames::GameState::FinishState) break;
    }
    return run;
}

}  // namespace

TEST(EffectPools, ARunDrawnEveryFrameOrOnlyWhenNeededPlaysItsBurstsAlike) {
    PlatformTestFolder folder;
    PlayedRun always = PlayAStage(folder / "run", true);
    PlayedRun needed = PlayAStage(folder / "run", false);
    EXPECT_EQ(always.trace, needed.trace);
    ASSERT_EQ(always.bursts.size(), needed.bursts.size());
    // Comparing frame by frame names the first frame at which the two runs part.
    for (size_t i = 0; i < always.bursts.size(); ++i) EXPECT_EQ(always.bursts[i], needed.bursts[i]) << i;
    // It did play bursts, and took its picture.
    EXPECT_EQ(std::count_if(always.trace.begin(), always.trace.end(),
                            [](const std::string& l) { return l.find("\"particle\"") != std::string::npos; }),
              3);
    EXPECT_EQ(std::count_if(always.trace.begin(), always.trace.end(),
                            [](const std::string& l) { return l.find("\"share\"") != std::string::npos; }),
              1);
}

TEST(EffectPool, AnEffectPutAwayIsFetchedAgainAndABusyOneMakesOneMore) {
    engine::Engine engine;
    engine::SceneObject& source = engine.CreateObject("Burst");
    source.AddComponent<ParticleSystem>();
    const Ref<engine::SceneObject> burst(&source);
    VarnelGames::EffectPool pool;
    const auto first = pool.Fetch(burst);
    ASSERT_NE(first.effect, nullptr);
    EXPECT_TRUE(first.made);
    EXPECT_FALSE(first.effect->Owner().ActiveSelf());  // made put away
    EXPECT_NE(&first.effect->Owner(), &source);
    // Nothing has activated the effect since the first fetch, so it is still idle and comes back;
    // fetching alone doesn't reserve it.
    const auto again = pool.Fetch(burst);
    EXPECT_EQ(again.effect, first.effect);
    EXPECT_FALSE(again.made);
    first.effect->Owner().SetActive(true);  // playing
    const auto second = pool.Fetch(burst);
    ASSERT_NE(second.effect, nullptr);
    EXPECT_TRUE(second.made);
    EXPECT_NE(second.effect, first.effect);
    ASSERT_EQ(pool.Members().size(), 2u);
    EXPECT_EQ(pool.Members()[0].Get(), first.effect);
    EXPECT_EQ(pool.Members()[1].Get(), second.effect);
}

TEST(EffectPool, ASourceWithoutAParticleSystemMakesNothing) {
    engine::Engine engine;
    engine::SceneObject& plain = engine.CreateObject("Plain");
    // Compared at the end to show that a failed fetch leaves no stray object in the scene.
    const size_t objects = engine.ActiveScene().Objects().size();
    VarnelGames::EffectPool pool;
    // Two sources that can't give an effect: an object lacking the component, and an empty
    // reference.
    for (const Ref<engine::SceneObject>& source :
         {Ref<engine::SceneObject>(&plain), Ref<engine::SceneObject>()}) {
        const auto fetched = pool.Fetch(source);
        EXPECT_EQ(fetched.effect, nullptr);
        EXPECT_FALSE(fetched.made);
    }
    EXPECT_TRUE(pool.Members().empty());
    EXPECT_EQ(engine.ActiveScene().Objects().size(), objects);
}
