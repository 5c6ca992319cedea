#include "game/sound/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/sound/MusicLoop.h"

using VarnelGames::GameSounds;
using VarnelGames::MusicLoop;
using VarnelGames::SoundSynth;

namespace {

struct Named {
    const char* name;
    GameSounds::Clip GameSounds::*clip;
    float seconds;
};

// Every sound of the game and how long it is meant to last.
const Named kSounds[] = {
    {"background", &GameSounds::background, 30.0f},
    {"button", &GameSounds::button, 0.05f},
    {"throwKnife", &GameSounds::throwKnife, 0.32f},
    {"hitTarget", &GameSounds::hitTarget, 0.22f},
    {"hitCoin", &GameSounds::hitCoin, 0.6f},
    {"finishState", &GameSounds::finishState, 0.7f},
    {"bossExplode", &GameSounds::bossExplode, 1.8f},
    {"gameOver", &GameSounds::gameOver, 1.3f},
    {"rewarded", &GameSounds::rewarded, 1.1f},
    {"unlock", &GameSounds::unlock, 0.9f},
    {"tick", &GameSounds::tick, 0.04f},
};

double Rms(std::span<const int16_t> s) {
    double sum = 0.0;
    for (int16_t x : s) sum += static_cast<double>(x) * x;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size())) / 32767.0;
}

}  // namespace

// The same build makes the same samples every time: nothing depends on a clock, a seed that
// changes or the game's shared random generator.
TEST(SoundSynth, EverySoundComesOutTheSameEachTime) {
    GameSounds a = SoundSynth::Synthesise();
    GameSounds b = SoundSynth::Synthesise();
    for (const Named& n : kSounds) {
        ASSERT_TRUE(a.*n.clip && b.*n.clip) << n.name;
        auto sa = (a.*n.clip)->Samples();
        auto sb = (b.*n.clip)->Samples();
        EXPECT_TRUE(std::equal(sa.begin(), sa.end(), sb.begin(), sb.end())) << n.name;
    }
}

// Each clip is named after its sound, lasts as long as it says, sounds over that whole length
// rather than in a blip at its start, and leaves room to layer it over the music.
TEST(SoundSynth, EveryClipSoundsForTheLengthItReports) {
    GameSounds sounds = SoundSynth::Synthesise();
    for (const Named& n : kSounds) {
        const engine::AudioClip& clip = *(sounds.*n.clip);
        EXPECT_EQ(clip.Name(), n.name);
        EXPECT_NEAR(clip.Length(), n.seconds, 1.0f / 44100.0f) << n.name;
        EXPECT_FLOAT_EQ(clip.Length(), static_cast<float>(clip.SampleCount()) / 44100.0f) << n.name;
        auto s = clip.Samples();
        EXPECT_GT(Rms(s), 0.02) << n.name;
        int peak = 0;
        for (int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
        EXPECT_LE(peak, 32767 * 71 / 100) << n.name;
        // Still audible in its second tenth: the sound has a body, not only a click.
        auto second = s.subspan(s.size() / 10, s.size() / 10);
        EXPECT_GT(Rms(second), 0.002) << n.name;
    }
}

// The music is a loop of twenty to forty seconds that a player hears for minutes: quieter than
// the effects, and without a seam where its end meets its start.
TEST(SoundSynth, TheMusicLoopsWithoutASeam) {
    GameSounds sounds = SoundSynth::Synthesise();
    const engine::AudioClip& music = *sounds.background;
    EXPECT_FLOAT_EQ(music.Length(), MusicLoop::LengthSeconds());
    EXPECT_FLOAT_EQ(MusicLoop::LengthSeconds(), 12 * 4 * 60.0f / 96.0f);
    EXPECT_GE(music.Length(), 20.0f);
    EXPECT_LE(music.Length(), 40.0f);
    auto s = music.Samples();
    int biggestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
    // A note cut at the end, or a tail that does not go on at the start, would jump here.
    EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);
    // Every bar has something sounding: no silent gap anywhere in the loop.
    size_t bar = s.size() / MusicLoop::kBars;
    for (int b = 0; b < MusicLoop::kBars; ++b) EXPECT_GT(Rms(s.subspan(bar * b, bar)), 0.03) << "bar " << b;
    GameSounds::Clip effects[] = {sounds.hitTarget, sounds.throwKnife, sounds.gameOver};
    for (const auto& e : effects) EXPECT_LT(Rms(s), Rms(e->Samples()) + 0.05) << e->Name();
}
