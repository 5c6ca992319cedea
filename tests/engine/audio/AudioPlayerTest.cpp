#include "engine/audio/AudioPlayer.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

std::shared_ptr<const AudioClip> Tone(float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * AudioClip::kSampleRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.0627f);
    return AudioClip::Make("tone", s);
}

// A headless world with one player: no audio device, as in tests and benchmarks.
struct PlayerWorld {
    Engine engine;
    AudioPlayer& player = engine.CreateObject("Speaker").AddComponent<AudioPlayer>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(Engine::kFixedDeltaTime);
    }
};

}  // namespace

TEST(AudioClip, SamplesAreClippedToTheRangeAndTheLengthFollowsTheirCount) {
    const float in[] = {0.0f, 0.5f, -0.5f, 2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()};
    AudioClip clip("c", in);
    const std::vector<int16_t> want = {0, 16384, -16384, 32767, -32767, 0};
    EXPECT_EQ(std::vector<int16_t>(clip.Samples().begin(), clip.Samples().end()), want);
    EXPECT_FLOAT_EQ(clip.Length(), 6.0f / 44100.0f);
    EXPECT_FLOAT_EQ(AudioClip("long", std::vector<int16_t>(66150)).Length(), 1.5f);
}

// Playing, paused and stopped, and where in the clip it is, all in game time.
TEST(AudioPlayer, PlayPauseResumeAndStopFollowGameTime) {
    PlayerWorld w;
    AudioPlayer& p = w.player;
    p.Play();  // no clip: nothing
    EXPECT_EQ(p.GetState(), AudioPlayer::State::Stopped);
    p.SetClip(Tone(1.0f));
    p.Resume();  // not paused: nothing
    EXPECT_EQ(p.GetState(), AudioPlayer::State::Stopped);
    p.Play();
    w.Frames(30);
    EXPECT_EQ(p.GetState(), AudioPlayer::State::Playing);
    EXPECT_NEAR(p.Time(), 0.5f, 1e-4);
    p.Pause();
    w.Frames(30);
    p.Pause();  // already paused: it stays where it was held
    EXPECT_EQ(p.GetState(), AudioPlayer::State::Paused);
    EXPECT_NEAR(p.Time(), 0.5f, 1e-4);
    p.Resume();
    w.Frames(15);
    EXPECT_NEAR(p.Time(), 0.75f, 1e-4);
    w.Frames(16);  // past the end of a clip that does not loop
    EXPECT_EQ(p.GetState(), AudioPlayer::State::Stopped);
    p.Pause();  // it has ended: nothing to hold
    EXPECT_EQ(p.GetState(), AudioPlayer::State::Stopped);
    p.Play();
    w.Frames(6);
    p.Stop();
    EXPECT_EQ(p.GetState(), AudioPlayer::State::Stopped);
    EXPECT_EQ(p.Time(), 0.0f);
    p.Resume();  // stopped is not paused
    EXPECT_EQ(p.GetState(), AudioPlayer::State::Stopped);
}

TEST(AudioPlayer, ALoopedClipGoesRoundAndTheLoopFlagIsReadAtPlay) {
    PlayerWorld w;
    AudioPlayer& p = w.player;
    p.SetClip(Tone(0.5f));
    p.SetLoop(true);
    p.Play();
    p.SetLoop(false);  // read by the next Play: this one goes on looping
    w.Frames(45);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_NEAR(p.Time(), 0.25f, 1e-4);
    p.Play();
    w.Frames(31);
    EXPECT_FALSE(p.IsPlaying());
}

TEST(AudioPlayer, ANewClipStopsTheOneThatPlays) {
    PlayerWorld w;
    AudioPlayer& p = w.player;
    auto clip = Tone(1.0f);
    p.SetClip(clip);
    p.Play();
    w.Frames(3);
    p.SetClip(clip);  // the same clip: it plays on
    EXPECT_TRUE(p.IsPlaying());
    p.SetClip(Tone(1.0f));
    EXPECT_FALSE(p.IsPlaying());
}

// One-shots sound over the clip until their own end; holding or stopping the clip leaves them.
TEST(AudioPlayer, OneShotsLayerOverTheClipAndEndByThemselves) {
    PlayerWorld w;
    AudioPlayer& p = w.player;
    p.SetClip(Tone(2.0f));
    p.Play();
    auto shot = Tone(0.25f);
    p.PlayOneShot(shot, 0.5f);
    p.PlayOneShot(nullptr);  // no clip: nothing
    w.Frames(6);
    p.PlayOneShot(shot);
    EXPECT_EQ(p.SoundingOneShots(), 2);
    p.Pause();
    p.Stop();
    EXPECT_EQ(p.SoundingOneShots(), 2);
    w.Frames(10);  // 16 frames: the first has reached its 0.25 s
    EXPECT_EQ(p.SoundingOneShots(), 1);
    w.Frames(6);
    EXPECT_EQ(p.SoundingOneShots(), 0);
    // More at once than are counted: the newest take the places of those closest to their end.
    for (int i = 0; i < AudioPlayer::kMaxOneShots + 8; ++i) p.PlayOneShot(shot);
    EXPECT_EQ(p.SoundingOneShots(), AudioPlayer::kMaxOneShots);
    EXPECT_EQ(AudioPlayer::kMaxOneShots, 32);
}

TEST(AudioPlayer, MuteIsKeptAndACopyTakesTheSettingsNotWhatSounds) {
    PlayerWorld w;
    AudioPlayer& p = w.player;
    p.SetClip(Tone(1.0f));
    p.SetLoop(true);
    p.SetMute(true);
    p.Play();
    p.PlayOneShot(Tone(0.5f));
    w.Frames(2);
    EXPECT_TRUE(p.Mute());
    EXPECT_TRUE(p.IsPlaying());  // muted is silent, not stopped
    SceneObject& copy = w.engine.Instantiate(p.Owner());
    auto* q = copy.GetComponent<AudioPlayer>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Clip(), p.Clip());
    EXPECT_TRUE(q->Loop());
    EXPECT_TRUE(q->Mute());
    EXPECT_EQ(q->GetState(), AudioPlayer::State::Stopped);
    EXPECT_EQ(q->SoundingOneShots(), 0);
}
