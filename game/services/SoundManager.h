#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/jobs/JobResult.h"

namespace VarnelGames {

// Plays the game's sound effects and its background music through the one audio player on its
// object, and keeps the two switches on the device: sound muted or not, music on or off. It
// limits how many copies of one effect overlap and plays each further copy more quietly. One
// service for the whole life of the game.
class SoundManager : public engine::Behaviour {
    ENGINE_COMPONENT(SoundManager)
public:
    // A named sound. Every caller names the service's own record, so all plays of one sound share
    // one count of how many of them are sounding.
    struct Sound {
        std::shared_ptr<const engine::AudioClip> clip;
        // The job that makes the clip, while `clip` is not there yet: a play of the sound makes it
        // at once (an effect is short to make, and the play's length and overlap count stay what
        // they always are); music waits for it, silent, and starts when it is made.
        engine::JobResult<std::shared_ptr<const engine::AudioClip>> making;
        // Plays counted as sounding now; only the play task changes it.
        int32_t simultaneousPlayCount = 0;

        // A clip, made or being made.
        bool HasClip() const { return clip || making.Valid(); }
    };

    enum class PlayingState { Playing = 0, Paused = 1, Stopped = 2 };

    static SoundManager* Instance() { return instance.Get(); }

    // Raised by ToggleMute with the new mute state, and by ToggleMusic with whether music is on.
    // Both start empty.
    static inline engine::StaticEvent<bool> MuteStatusChanged;
    static inline engine::StaticEvent<bool> MusicStatusChanged;

    // --- the named sounds, set on the scene object ---
    Sound background;
    Sound button;
    Sound throwKnife;
    Sound hitTarget;
    Sound hitCoin;
    Sound finishState;
    Sound bossExplode;
    Sound gameOver;
    Sound rewarded;
    Sound unlock;
    Sound tick;

    // Plays `sound` once over whatever sounds, and returns at once. At most seven plays of one
    // sound count at a time (each for 70 % of its clip's length); a further one is dropped. With
    // `autoScaleVolume` the n-th overlapping play sounds at maxVolumeScale / n.
    void PlaySound(Sound& sound, bool autoScaleVolume = true, float maxVolumeScale = 1.0f);

    // With the music on: `music` from its start, looped or once. With it off: nothing at all.
    void PlayMusic(Sound& music, bool loop = true);
    // Only while the music plays.
    void PauseMusic();
    // Only while it is paused.
    void ResumeMusic();
    // Always.
    void StopMusic();
    PlayingState MusicState() const { return musicState; }

    bool IsMuted() const;
    bool IsMusicOff() const;
    void ToggleMute();
    void ToggleMusic();

    // The audio player on the service's own object: the cached one, or found again when none is
    // cached or the cached one is gone.
    engine::AudioPlayer* AudioSource();
    // The field name of one of the service's own sounds ("hitTarget"); empty for any other record.
    std::string_view NameOf(const Sound& sound) const;

    void Awake() override;
    void Start() override;
    // Starts music that waited for its clip, once the clip is made.
    void Update() override;

private:
    static constexpr const char* MUTE_PREF_KEY = "MutePreference";
    static constexpr int32_t MUTED = 1;
    static constexpr int32_t UN_MUTED = 0;
    static constexpr const char* MUSIC_PREF_KEY = "MusicPreference";
    static constexpr int32_t MUSIC_OFF = 0;
    static constexpr int32_t MUSIC_ON = 1;
    // Plays of one sound counted at a time.
    static constexpr int32_t kMostSimultaneousPlays = 7;
    // A play counts as overlapping for this part of its clip's length.
    static constexpr float kOverlappingPart = 0.7f;

    // The record outlives the task: it is one of this service's fields, and the task belongs to
    // the service and dies with it.
    engine::FrameTask CRPlaySound(Sound* sound, bool autoScaleVolume, float maxVolumeScale);
    void SetMute(bool isMuted);
    void EmitMusic(const char* action);
    // The sound's clip, made here and now if its job has not made it yet.
    static const std::shared_ptr<const engine::AudioClip>& MadeClip(Sound& sound);
    // The player sounds `music` from its start, in the service's music state.
    void StartMusicClip(Sound& music);

    static inline engine::Ref<SoundManager> instance;

    engine::Ref<engine::AudioPlayer> audioSource;
    PlayingState musicState = PlayingState::Stopped;
    // Music asked for before its clip was made: started by Update once the clip is there.
    Sound* waitingMusic = nullptr;
    bool loopMusic = true;
    bool registered = false;
};

}  // namespace VarnelGames
