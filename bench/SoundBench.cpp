#include <benchmark/benchmark.h>

#include "engine/audio/AudioPlayer.h"

#include "game/services/SoundManager.h"
#include "game/sound/SoundSynth.h"

#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"

namespace {

// Every sound of the game, as made at each start of the app.
void BM_SynthesiseEverySound(benchmark::State& state) {
    for (auto _ : state) {
        VarnelGames::GameSounds sounds = VarnelGames::SoundSynth::Synthesise();
        benchmark::DoNotOptimize(sounds.background->Samples().data());
    }
    state.SetLabel("whole start-up synthesis, music included");
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);

// A frame of play while the music loops and effects sound over it, their plays still counted:
// the player's state and the play tasks' waits cost no allocation.
void BM_FrameWithSoundsPlaying(benchmark::State& state) {
    BenchGame game;
    game.Press("PlayBtn");
    for (int i = 0; i < 40; ++i) game.Frame();
    VarnelGames::SoundManager& sound = *VarnelGames::SoundManager::Instance();
    auto* player = sound.AudioSource();
    auto playEffects = [&] {
        for (int i = 0; i < 4; ++i) {
            sound.PlaySound(sound.bossExplode);
            sound.PlaySound(sound.gameOver);
        }
    };
    // One round first: the frame tasks' buffers grow to hold the plays that end together, once.
    playEffects();
    for (int i = 0; i < 120; ++i) game.Frame();
    playEffects();
    for (int i = 0; i < 5; ++i) game.Frame();
    bench::HeapCount before = bench::HeapAllocations();
    int64_t frames = 0;
    for (auto _ : state) {
        game.Frame();
        benchmark::DoNotOptimize(player->Time());
        ++frames;
    }
    bench::ReportAllocationsPerFrame(state, before, static_cast<double>(frames));
    state.counters["musicPlaying"] = player->IsPlaying() ? 1 : 0;
    state.counters["playsStillCounted"] =
        sound.bossExplode.simultaneousPlayCount + sound.gameOver.simultaneousPlayCount;
}
// 80 frames: the music loops on, the effects sound and their counts end in them (0.7 x 1.3 s and
// 0.7 x 1.8 s after the plays).
BENCHMARK(BM_FrameWithSoundsPlaying)->Iterations(80);

}  // namespace
