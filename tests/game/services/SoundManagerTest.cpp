#include "game/services/SoundManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include "game/playfield/PlayfieldFixture.h"
#include "game/run/GameManager.h"

#include "support/GameHarness.h"

using VarnelGames::GameManager;
using VarnelGames::GameState;
using VarnelGames::SoundManager;
using PlayingState = VarnelGames::SoundManager::PlayingState;

namespace {

SoundManager& Sound() { return *SoundManager::Instance(); }

// The game on its home screen: nothing plays a sound by itself there.
void AtHome(GameHarness& h) {
    h.Start();
    h.Frames(1);
    h.ClearTrace();
}

int FrameOf(const std::string& line) { return std::stoi(GameHarness::FieldOf(line, "frame")); }

// "1", "0.5", ... for every play request, "dropped" for a dropped one.
std::vector<float> Volumes(const GameHarness& h) {
    std::vector<float> out;
    for (const auto& l : h.Lines("sound")) {
        bool dropped = GameHarness::FieldOf(l, "dropped") == "true";
        out.push_back(dropped ? -1.0f : std::stof(GameHarness::FieldOf(l, "volume")));
    }
    return out;
}

void ExpectVolumes(const std::vector<float>& got, const std::vector<float>& want, const std::string& why) {
    ASSERT_EQ(got.size(), want.size()) << why;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << why << ", play " << i + 1;
}

constexpr float kDropped = -1.0f;

// The frames of the music's changes and of the run's announcements, as "play@31".
std::vector<std::string> MusicChanges(const GameHarness& h) {
    std::vector<std::string> out;
    for (const auto& l : h.Lines("music")) {
        std::string action = GameHarness::FieldOf(l, "action");
        out.push_back(action.substr(1, action.size() - 2) + "@" + std::to_string(FrameOf(l)));
    }
    return out;
}

int FrameOfState(const GameHarness& h, const std::string& state, size_t nth = 0) {
    std::vector<int> frames;
    for (const auto& l : h.Lines("state")) {
        if (GameHarness::FieldOf(l, "state") == "\"" + state + "\"") frames.push_back(FrameOf(l));
    }
    return nth < frames.size() ? frames[nth] : -1;
}

struct MuteListener {
    std::vector<bool> heard;
    std::vector<bool> playerMutedThen;
    void OnMuteStatusChanged(bool isMuted) {
        heard.push_back(isMuted);
        playerMutedThen.push_back(Sound().AudioSource()->Mute());
    }
    void OnMusicStatusChanged(bool isOn) { heard.push_back(isOn); }
};

}  // namespace

// Seven plays of one sound overlap at most, at 1, 1/2 ... 1/7; an eighth is dropped. A play
// counts for 70 % of its clip: gameOver lasts 1.3 s, so the first play, at 1/60 s, stops counting
// in the first frame at or after 0.9267 s, frame 56, and a new play after it sounds at 1/7 again.
TEST(SoundService, SevenPlaysOverlapAtFallingVolumeAndTheEighthIsDropped) {
    GameHarness h;
    AtHome(h);
    SoundManager& s = Sound();
    ASSERT_NEAR(s.gameOver.clip->Length(), 1.3f, 1e-4);
    for (int i = 0; i < 8; ++i) {
        s.PlaySound(s.gameOver);
        h.Frames(5);  // plays at frames 1, 6, ... 36: all within the first one's 0.91 s
    }
    EXPECT_EQ(s.gameOver.simultaneousPlayCount, 7);
    h.Frames(15);  // frame 56 is next: the first play still counts
    s.PlaySound(s.gameOver);
    h.Frames(1);
    EXPECT_EQ(s.gameOver.simultaneousPlayCount, 6);
    s.PlaySound(s.gameOver);
    ExpectVolumes(
        Volumes(h),
        {1.0f, 1.0f / 2, 1.0f / 3, 1.0f / 4, 1.0f / 5, 1.0f / 6, 1.0f / 7, kDropped, kDropped, 1.0f / 7},
        "staggered plays");
    for (const auto& l : h.Lines("sound")) {
        EXPECT_EQ(GameHarness::FieldOf(l, "name"), "\"gameOver\"");
        // The same text, dropped or played.
        EXPECT_EQ(GameHarness::FieldOf(l, "length"), "1.3");
    }
    // Each play that was not dropped layered its clip over the others.
    EXPECT_EQ(s.AudioSource()->SoundingOneShots(), 8);
    h.Frames(120);
    EXPECT_EQ(s.gameOver.simultaneousPlayCount, 0);
}

TEST(SoundService, VolumeScalingFollowsItsArgumentsAndTheLimitHoldsEither) {
    struct Case {
        bool autoScale;
        float maxScale;
        std::vector<float> want;
    };
    const Case cases[] = {
        {true, 1.0f, {1.0f, 1.0f / 2, 1.0f / 3, 1.0f / 4, 1.0f / 5, 1.0f / 6, 1.0f / 7, kDropped}},
        {true, 0.5f, {0.5f, 0.5f / 2, 0.5f / 3, 0.5f / 4, 0.5f / 5, 0.5f / 6, 0.5f / 7, kDropped}},
        {false, 0.6f, {0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, kDropped}},
    };
    for (const Case& c : cases) {
        GameHarness h;
        AtHome(h);
        SoundManager& s = Sound();
        for (int i = 0; i < 8; ++i) s.PlaySound(s.hitTarget, c.autoScale, c.maxScale);
        ExpectVolumes(Volumes(h), c.want, "auto " + std::to_string(c.autoScale));
        // Other sounds keep counts of their own.
        s.PlaySound(s.hitCoin, c.autoScale, c.maxScale);
        EXPECT_FLOAT_EQ(Volumes(h).back(), c.maxScale);
    }
}

TEST(SoundService, StoredSwitchesReadAsMutedOrOffOnlyForTheirExactValue) {
    struct Case {
        const char* key;
        int stored;  // -99: absent
        bool muted;
        bool musicOff;
    };
    const Case cases[] = {
        {"MutePreference", -99, false, false}, {"MutePreference", 1, true, false},
        {"MutePreference", 0, false, false},   {"MutePreference", 2, false, false},
        {"MusicPreference", 0, false, true},   {"MusicPreference", 1, false, false},
        {"MusicPreference", 2, false, false},  {"MusicPreference", -1, false, false},
    };
    for (const Case& c : cases) {
        GameHarness h;
        if (c.stored != -99) h.Prefs().SetInt(c.key, c.stored);
        h.Start();
        h.Frames(1);
        std::string why = std::string(c.key) + "=" + std::to_string(c.stored);
        EXPECT_EQ(Sound().IsMuted(), c.muted) << why;
        EXPECT_EQ(Sound().IsMusicOff(), c.musicOff) << why;
        // The stored mute switch is on the player from the first frame.
        EXPECT_EQ(Sound().AudioSource()->Mute(), c.muted) << why;
    }
}

// Toggling stores 1 and 0, tells the subscribers first and then silences or sounds the player.
TEST(SoundService, TheMuteSwitchStoresItsValueAndTellsItsSubscribersBeforeThePlayerChanges) {
    GameHarness h;
    AtHome(h);
    EXPECT_EQ(SoundManager::MuteStatusChanged.HandlerCount(), 0u);
    EXPECT_EQ(SoundManager::MusicStatusChanged.HandlerCount(), 0u);
    Sound().ToggleMute();  // nobody listens: nothing is raised, the switch still works
    EXPECT_TRUE(Sound().IsMuted());
    MuteListener listener;
    SoundManager::MuteStatusChanged.Subscribe<&MuteListener::OnMuteStatusChanged>(&listener);
    Sound().ToggleMute();
    EXPECT_EQ(h.Prefs().GetInt("MutePreference", -1), 0);
    EXPECT_FALSE(Sound().AudioSource()->Mute());
    Sound().ToggleMute();
    EXPECT_EQ(h.Prefs().GetInt("MutePreference", -1), 1);
    EXPECT_TRUE(Sound().AudioSource()->Mute());
    SoundManager::MuteStatusChanged.Unsubscribe<&MuteListener::OnMuteStatusChanged>(&listener);
    EXPECT_EQ(listener.heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(listener.playerMutedThen, (std::vector<bool>{true, false}));

    MuteListener music;
    SoundManager::MusicStatusChanged.Subscribe<&MuteListener::OnMusicStatusChanged>(&music);
    Sound().ToggleMusic();
    EXPECT_EQ(h.Prefs().GetInt("MusicPreference", -1), 0);
    Sound().ToggleMusic();
    EXPECT_EQ(h.Prefs().GetInt("MusicPreference", -1), 1);
    SoundManager::MusicStatusChanged.Unsubscribe<&MuteListener::OnMusicStatusChanged>(&music);
    EXPECT_EQ(music.heard, (std::vector<bool>{false, true}));
    // A mute changes nothing of the music's state, and the music switch nothing of the mute.
    EXPECT_TRUE(Sound().IsMuted());
    EXPECT_EQ(Sound().MusicState(), PlayingState::Stopped);
}

TEST(SoundService, MusicStatesMoveOnlyAlongTheirRules) {
    GameHarness h;
    AtHome(h);
    SoundManager& s = Sound();
    engine::AudioPlayer& player = *s.AudioSource();
    s.PauseMusic();  // stopped: nothing to pause
    EXPECT_EQ(s.MusicState(), PlayingState::Stopped);
    s.ToggleMusic();  // off
    s.PlayMusic(s.background);
    EXPECT_EQ(s.MusicState(), PlayingState::Stopped);
    EXPECT_FALSE(player.IsPlaying());
    s.ToggleMusic();  // on again: it starts nothing by itself
    EXPECT_EQ(s.MusicState(), PlayingState::Stopped);
    EXPECT_FALSE(player.IsPlaying());

    s.PlayMusic(s.background);
    EXPECT_EQ(s.MusicState(), PlayingState::Playing);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(player.Loop());
    h.Frames(30);
    s.ResumeMusic();  // it plays: nothing to resume
    s.ToggleMusic();  // off while it plays: held where it is
    EXPECT_EQ(s.MusicState(), PlayingState::Paused);
    float held = player.Time();
    EXPECT_NEAR(held, 0.5f, 1e-3);
    h.Frames(60);
    EXPECT_FLOAT_EQ(player.Time(), held);
    s.ToggleMusic();  // on: it goes on from where it was held
    EXPECT_EQ(s.MusicState(), PlayingState::Playing);
    h.Frames(15);
    EXPECT_NEAR(player.Time(), held + 0.25f, 1e-3);

    s.PauseMusic();
    s.StopMusic();
    EXPECT_EQ(s.MusicState(), PlayingState::Stopped);
    s.ToggleMusic();
    s.ToggleMusic();  // off and on again after a stop: no resume
    EXPECT_EQ(s.MusicState(), PlayingState::Stopped);
    EXPECT_FALSE(player.IsPlaying());
    s.StopMusic();  // already stopped: no change to tell
    EXPECT_EQ(MusicChanges(h),
              (std::vector<std::string>{"play@1", "pause@31", "resume@91", "pause@106", "stop@106"}));
}

// The music of a run starts half a second (30 frames) after its first Playing, plays on across
// the loads of finished stages, and stops half a second after the run is lost.
TEST(SoundService, TheMusicRunsFromHalfASecondAfterTheFirstPlayingToHalfASecondAfterTheLoss) {
    GameHarness h;
    StartPlaying(h);
    int playing = FrameOfState(h, "Playing");
    ASSERT_GE(playing, 0);
    h.Frames(40);
    EXPECT_EQ(MusicChanges(h), (std::vector<std::string>{"play@" + std::to_string(playing + 30)}));
    h.FinishAndReload();
    h.Frames(60);
    EXPECT_GE(FrameOfState(h, "Playing", 1), 0);  // the next stage plays; the music goes on
    EXPECT_EQ(h.Lines("music").size(), 1u);
    EXPECT_EQ(Sound().MusicState(), PlayingState::Playing);
    EXPECT_TRUE(Sound().AudioSource()->IsPlaying());
    RunCtl().GameOver();
    int lost = FrameOfState(h, "GameOver");
    h.Frames(40);
    EXPECT_EQ(MusicChanges(h), (std::vector<std::string>{"play@" + std::to_string(playing + 30),
                                                         "stop@" + std::to_string(lost + 30)}));
    EXPECT_FALSE(Sound().AudioSource()->IsPlaying());
}

// Lost within half a second of its start: the music still starts, and stops half a second
// after the loss.
TEST(SoundService, ARunLostWithinHalfASecondStillStartsItsMusicThenStopsIt) {
    GameHarness h;
    StartPlaying(h);
    int playing = FrameOfState(h, "Playing");
    h.Frames(10);
    RunCtl().GameOver();
    int lost = FrameOfState(h, "GameOver");
    EXPECT_EQ(lost, playing + 11);
    h.Frames(60);
    EXPECT_EQ(MusicChanges(h), (std::vector<std::string>{"play@" + std::to_string(playing + 30),
                                                         "stop@" + std::to_string(lost + 30)}));
}

// The waits belong to the run controller: a scene load before the half second takes the pending
// start and stop with the old stage. The new run starts its own music.
TEST(SoundService, ASceneLoadBeforeTheHalfSecondCancelsThePendingMusic) {
    GameHarness h;
    StartPlaying(h);
    h.Frames(5);
    h.LoseAndReload();
    int replayed = FrameOfState(h, "Playing", 1);
    ASSERT_GE(replayed, 0);
    h.Frames(60);
    EXPECT_EQ(MusicChanges(h), (std::vector<std::string>{"play@" + std::to_string(replayed + 30)}));
}

// One service for the life of the game: the scene's new copy removes itself at every load, and
// plays go on counting across the load.
TEST(SoundService, TheFirstServiceOutlivesSceneLoadsWithItsPlays) {
    GameHarness h;
    AtHome(h);
    SoundManager* first = SoundManager::Instance();
    first->PlaySound(first->bossExplode);
    h.FinishAndReload();
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(h.Engine().FindFirst<SoundManager>(), first);
    EXPECT_EQ(first->bossExplode.simultaneousPlayCount, 1);
    h.Frames(80);  // 0.7 x 1.8 s after the play
    EXPECT_EQ(first->bossExplode.simultaneousPlayCount, 0);
    EXPECT_EQ(first->NameOf(first->bossExplode), "bossExplode");
}

// The throw whooshes, a knife that sticks thunks, the end of the stage cracks, a failed throw
// clangs, and a beaten boss explodes: each in the frame of its event.
TEST(SoundService, ThrowsSticksFailuresAndStageEndsPlayTheirSounds) {
    GameHarness h(ThreeKnifeStages(2));
    StartPlaying(h);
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
    auto names = h.Field("sound", "name");
    // Play's click first, in the frame Play was pressed and play began.
    EXPECT_EQ(names, (std::vector<std::string>{"\"button\"", "\"throwKnife\"", "\"hitTarget\"",
                                               "\"throwKnife\"", "\"hitTarget\"", "\"finishState\""}));
    auto sounds = h.Lines("sound");
    ASSERT_EQ(sounds.size(), 6u);
    EXPECT_EQ(FrameOf(sounds[0]), FrameOfState(h, "Playing"));
    EXPECT_EQ(FrameOf(sounds[1]), FrameOf(h.Lines("throw")[0]));
    EXPECT_EQ(FrameOf(sounds[2]), FrameOf(h.Lines("stick")[0]));
    EXPECT_EQ(FrameOf(sounds[5]), FrameOfState(h, "FinishState"));

    h.FinishAndReload();
    h.ClearTrace();
    Blocker(h, -0.3f);
    ASSERT_TRUE(h.WaitUntilThrowable());
    h.Tap();
    for (int i = 0; i < 60 && h.Lines("fail").empty(); ++i) h.Frames(1);
    ASSERT_EQ(h.Lines("fail").size(), 1u);
    EXPECT_EQ(h.Field("sound", "name"), (std::vector<std::string>{"\"throwKnife\"", "\"gameOver\""}));
    EXPECT_EQ(FrameOf(h.Lines("sound")[1]), FrameOf(h.Lines("fail")[0]));
}

TEST(SoundService, ABeatenBossExplodes) {
    GameHarness h;
    StartPlaying(h, {"GameManager.testingBossState=3"});
    ASSERT_TRUE(RunCtl().IsBossState());
    h.ClearTrace();
    RunCtl().FinishState();
    EXPECT_EQ(h.Field("sound", "name"), (std::vector<std::string>{"\"bossExplode\""}));
    EXPECT_EQ(Volumes(h), (std::vector<float>{1.0f}));
}
