#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/jobs/JobResult.h"

namespace engine {
class JobPool;
}

namespace VarnelGames {

using SoundClip = std::shared_ptr<const engine::AudioClip>;

// One of something for each named sound of the sound service.
template <class Each>
struct SoundSet {
    using Clip = SoundClip;
    Each background, button, throwKnife, hitTarget, hitCoin, finishState, bossExplode, gameOver, rewarded,
        unlock, tick;
};
// The game's sounds, one clip for each.
using GameSounds = SoundSet<SoundClip>;
// The game's sounds being made, one job for each clip.
using SoundJobs = SoundSet<engine::JobResult<SoundClip>>;

// Makes every sound of the game at start-up from a few oscillators, noise and filters, so that
// the repository holds no recorded audio. Deterministic: the same build gives the same samples on
// every run (fixed seeds, no clock, not the game's random generator).
class SoundSynth {
public:
    static GameSounds Synthesise();
    // The same clips, each made by a job of `pool` that may wait (JobPool::Later), the music
    // first: it is the longest to make, and the home screen wants it.
    static SoundJobs Start(engine::JobPool& pool);

    // Each sound alone, as samples in [-1, 1].
    static std::vector<float> WoodenThunk();
    static std::vector<float> Whoosh();
    static std::vector<float> MetalClang();
    static std::vector<float> WoodCrack();
    static std::vector<float> CoinChime();
    static std::vector<float> BossExplosion();
    static std::vector<float> SoftClick();
    static std::vector<float> UnlockFanfare();
    static std::vector<float> RewardSparkle();
    static std::vector<float> Tick();
};

}  // namespace VarnelGames
