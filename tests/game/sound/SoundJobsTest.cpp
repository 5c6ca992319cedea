#include <algorithm>
#include <chrono>
#include <span>

#include <gtest/gtest.h>

#include "engine/jobs/JobPool.h"

#include "game/sound/MusicLoop.h"
#include "game/sound/SoundSynth.h"

using engine::JobPool;
using VarnelGames::GameSounds;
using VarnelGames::MusicLoop;
using VarnelGames::SoundJobs;
using VarnelGames::SoundSynth;

namespace {

constexpr std::chrono::nanoseconds kNoBudget{0};

struct Field {
    const char* name;
    GameSounds::Clip GameSounds::*made;
    engine::JobResult<SoundJobs::Clip> SoundJobs::*job;
};

#define WHIRLWOOD_SOUND(n) \
    Field { #n, &GameSounds::n, &SoundJobs::n }
const Field kFields[] = {
    WHIRLWOOD_SOUND(background),  WHIRLWOOD_SOUND(button),   WHIRLWOOD_SOUND(throwKnife),
    WHIRLWOOD_SOUND(hitTarget),   WHIRLWOOD_SOUND(hitCoin),  WHIRLWOOD_SOUND(finishState),
    WHIRLWOOD_SOUND(bossExplode), WHIRLWOOD_SOUND(gameOver), WHIRLWOOD_SOUND(rewarded),
    WHIRLWOOD_SOUND(unlock),      WHIRLWOOD_SOUND(tick)};
#undef WHIRLWOOD_SOUND

bool Same(const engine::AudioClip& a, const engine::AudioClip& b) {
    auto sa = a.Samples();
    auto sb = b.Samples();
    return a.Name() == b.Name() && std::equal(sa.begin(), sa.end(), sb.begin(), sb.end());
}

}  // namespace

// However the jobs run, on threads, a job a frame, or fetched before their turn, each clip is
// the one Synthesise makes, sample for sample.
TEST(SoundJobs, EveryClipMadeAsAJobIsTheSameAsMadeAtOnce) {
    const GameSounds whole = SoundSynth::Synthesise();
    enum class Run { Threads, OneJobACall, FetchedMidway };
    for (Run run : {Run::Threads, Run::OneJobACall, Run::FetchedMidway}) {
        SCOPED_TRACE(static_cast<int>(run));
        JobPool pool(run == Run::Threads ? JobPool::Mode::Threads : JobPool::Mode::Inline, 2);
        SoundJobs jobs = SoundSynth::Start(pool);
        if (run == Run::FetchedMidway) {
            for (int i = 0; i < 3; ++i) pool.RunLater(kNoBudget);
            // Three bars in: the fetch makes the other nine and evens the loop out.
            ASSERT_FALSE(jobs.background.Ready());
            ASSERT_TRUE(jobs.background.Get());
        }
        pool.Drain();
        for (const Field& f : kFields) {
            SCOPED_TRACE(f.name);
            ASSERT_TRUE((jobs.*f.job).Ready());
            EXPECT_TRUE(Same(*(jobs.*f.job).Get(), *(whole.*f.made)));
        }
    }
}

// On a pool that spreads its jobs over frames no job makes the whole music: a bar a job, then
// one that evens it out, before the effects; each effect is one job.
TEST(SoundJobs, APoolWithoutThreadsMakesTheMusicABarAJobFirst) {
    JobPool pool(JobPool::Mode::Inline);
    SoundJobs jobs = SoundSynth::Start(pool);
    int calls = 0;
    int musicMadeAt = 0;
    int buttonMadeAt = 0;
    while (!jobs.tick.Ready()) {
        pool.RunLater(kNoBudget);
        ++calls;
        if (jobs.background.Ready() && musicMadeAt == 0) musicMadeAt = calls;
        if (jobs.button.Ready() && buttonMadeAt == 0) buttonMadeAt = calls;
        ASSERT_LE(calls, 100);
    }
    EXPECT_EQ(musicMadeAt, MusicLoop::kBars + 1);
    EXPECT_EQ(buttonMadeAt, MusicLoop::kBars + 2);
    EXPECT_EQ(calls, MusicLoop::kBars + 1 + 10);
}
