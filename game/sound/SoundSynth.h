#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace VarnelGames {

// The game's sounds, one clip for each named sound of the sound service.
struct GameSounds {
    using Clip = std::shared_ptr<const engine::AudioClip>;
    Clip background, button, throwKnife, hitTarget, hitCoin, finishState, bossExplode, gameOver, rewarded,
        unlock, tick;
};

// Makes every sound of the game at start-up from a few oscillators, noise and filters, so that
// the repository holds no recorded audio. Deterministic: the same build gives the same samples on
// every run (fixed seeds, no clock, not the game's random generator).
class SoundSynth {
public:
    static GameSounds Synthesise();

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
