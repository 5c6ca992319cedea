#pragma once
#include <array>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioDevice;

// One object's voice: a clip that plays, pauses, resumes and stops (looped or once), and clips
// played once over it at a volume scale. A mute flag silences everything the player sounds.
//
// The state is kept in game time, not read back from a device: headless (no device at all) and
// in a window (the engine's AudioDevice sounds it) the player goes through the same states at the
// same frames, so a run's trace does not depend on whether anyone hears it.
class AudioPlayer : public Component {
    ENGINE_COMPONENT(AudioPlayer)
public:
    enum class State { Stopped, Playing, Paused };
    // One-shots counted as sounding at once; a further one replaces the one closest to its end,
    // as the device gives its channel to the newest sound.
    static constexpr int kMaxOneShots = 32;

    AudioPlayer() = default;
    // A copy takes the settings (clip, loop, mute), never what the original is sounding.
    AudioPlayer(const AudioPlayer& other);

    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // A new clip stops the one that plays.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    bool Loop() const { return loop_; }
    // Read by the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool Mute() const { return mute_; }
    // Silences, or sounds again, the clip and every one-shot at once, also those already sounding.
    void SetMute(bool mute);

    // The clip from its start; nothing without a clip.
    void Play();
    // Only while playing: holds the clip where it is.
    void Pause();
    // Only while paused: goes on from where it was held.
    void Resume();
    // Back to the start, silent. One-shots sound on: they are not the clip.
    void Stop();
    // `clip` once, at `volumeScale`, layered over whatever the player sounds; nothing without a clip.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);

    // Playing until a clip that does not loop has reached its end; then Stopped.
    State GetState() const;
    bool IsPlaying() const { return GetState() == State::Playing; }
    // Seconds into the clip (within one turn of a looped clip).
    float Time() const;
    // One-shots that have not reached their end.
    int SoundingOneShots() const;

protected:
    void OnDetached() override;

private:
    AudioDevice* Device() const;
    double Position() const;

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    bool looping_ = false;  // the loop flag the clip was started with
    State state_ = State::Stopped;
    double startTime_ = 0.0;  // game time at which the clip would have begun, had it never paused
    double heldAt_ = 0.0;     // position while paused
    std::array<double, kMaxOneShots> oneShotEnds_{};
};

}  // namespace engine
