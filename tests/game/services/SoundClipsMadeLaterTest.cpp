#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioPlayer.h"
#include "engine/jobs/JobPool.h"

#include "game/playfield/PlayfieldFixture.h"
#include "game/run/GameManager.h"
#include "game/services/SoundManager.h"
#include "game/sound/SoundSynth.h"

#include "support/GameHarness.h"

using engine::JobPool;
using VarnelGames::GameState;
using VarnelGames::SoundManager;
using VarnelGames::SoundSynth;
using PlayingState = VarnelGames::SoundManager::PlayingState;

namespace {

constexpr std::chrono::nanoseconds kAllTheTime = std::chrono::nanoseconds::max();

SoundManager& Sound() { return *SoundManager::Instance(); }

// A pool without threads whose later jobs run only when the test says: the sounds of a browser's
// first frames, before the loop has given their jobs any time.
struct LaterSounds {
    JobPool pool{JobPool::Mode::Inline};
    GameHarness h;
    explicit LaterSounds(const std::string& stages = GameHarness::kSmallStages)
        : h(stages, {}, 1, {}, "", SoundSynth::Start(pool)) {}
};

// Two knives thrown into the first stage, then one thrown into the knife in the way of the next:
// the button, throws, sticks, the stage's end, the loss and the music.
void PlayAWonAndALostStage(GameHarness& h) {
    StartPlaying(h);
    h.Frames(40);  // the music starts half a second into play
    for (int thrown = 0; thrown < 2;) {
        ASSERT_TRUE(h.WaitUntilThrowable());
        if (RunCtl().ThrowableKnife()->DecideThrow().fails) {
            h.Frames(1);
            continue;
        }
        h.Tap();
        h.Frames(1);
        ++thrown;
        while (h.Lines("stick").size() < static_cast<size_t>(thrown)) h.Frames(1);
    }
    ASSERT_EQ(RunCtl().GameState(), GameState::FinishState);
    h.FinishAndReload();
    Blocker(h, -0.3f);
    ASSERT_TRUE(h.WaitUntilThrowable());
    h.Tap();
    for (int i = 0; i < 60 && h.Lines("fail").empty(); ++i) h.Frames(1);
    ASSERT_EQ(h.Lines("fail").size(), 1u);
    h.Frames(60);
}

}  // namespace

// A play of a sound whose clip is not made yet makes it there and then: the trace, lengths and
// overlaps included, is the one of a run whose clips were all made before it began.
TEST(SoundClipsMadeLater, ARunWhoseClipsAreMadeAsTheyAreNeededTracesAsOneWithEveryClipMade) {
    const char* const events[] = {"sound", "music", "state"};
    std::vector<std::vector<std::string>> made;
    {
        GameHarness h(ThreeKnifeStages(2));
        PlayAWonAndALostStage(h);
        for (const char* event : events) made.push_back(h.Lines(event));
    }
    LaterSounds later(ThreeKnifeStages(2));
    PlayAWonAndALostStage(later.h);
    for (size_t i = 0; i < std::size(events); ++i) {
        SCOPED_TRACE(events[i]);
        ASSERT_FALSE(made[i].empty());
        EXPECT_EQ(later.h.Lines(events[i]), made[i]);
    }
    // Only what was played was made: the music and the unplayed effects still wait.
    EXPECT_TRUE(Sound().hitTarget.clip);
    EXPECT_FALSE(Sound().background.clip);
    EXPECT_FALSE(Sound().bossExplode.clip);
    EXPECT_GT(later.pool.RunLater(std::chrono::nanoseconds{0}), 0u);
}

// Music asked for before its clip is made is silent, in the state it was asked into, and sounds
// from its start in the first frame after the clip is made; a stop meanwhile starts nothing.
TEST(SoundClipsMadeLater, MusicWaitsSilentlyForItsClipInTheStateItWasAskedInto) {
    struct Case {
        const char* name;
        void (*meanwhile)(SoundManager&);
        bool playingOnceMade;
        PlayingState state;
    };
    const Case cases[] = {
        {"played", [](SoundManager&) {}, true, PlayingState::Playing},
        {"paused", [](SoundManager& s) { s.PauseMusic(); }, false, PlayingState::Paused},
        {"stopped", [](SoundManager& s) { s.StopMusic(); }, false, PlayingState::Stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaterSounds later;
        GameHarness& h = later.h;
        h.Start();
        h.Frames(1);
        SoundManager& s = Sound();
        engine::AudioPlayer& player = *s.AudioSource();
        ASSERT_TRUE(s.background.HasClip());
        s.PlayMusic(s.background);
        EXPECT_EQ(s.MusicState(), PlayingState::Playing);
        EXPECT_EQ(h.Field("music", "action"), (std::vector<std::string>{"\"play\""}));
        c.meanwhile(s);
        h.Frames(10);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(player.Clip());

        EXPECT_EQ(later.pool.RunLater(kAllTheTime), 0u);
        h.Frames(1);
        EXPECT_EQ(s.MusicState(), c.state);
        EXPECT_EQ(player.IsPlaying(), c.playingOnceMade);
        EXPECT_EQ(player.Clip() != nullptr, c.state != PlayingState::Stopped);
        if (c.state == PlayingState::Stopped) continue;
        EXPECT_EQ(player.Clip()->Name(), "background");
        EXPECT_TRUE(player.Loop());
        EXPECT_LE(player.Time(), 1.0f / 60.0f + 1e-4f);
        if (c.state == PlayingState::Paused) {
            s.ResumeMusic();
            h.Frames(30);
            EXPECT_TRUE(player.IsPlaying());
            EXPECT_NEAR(player.Time(), 0.5f, 1e-3);
        }
    }
}
