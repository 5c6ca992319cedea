#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::detail {

// The players' own clips (the music above all), mixed by us rather than on mixer channels: a
// channel starts, stops and pauses on a sample, and a loud sample cut off or begun is heard as a
// click. Here every start, stop, pause, resume, hold and mute glides over kFadeSamples, and a
// paused clip holds its place exactly where its fade ended. The game's thread changes the
// voices; the output's thread mixes them (MixInto), each under the one lock.
class MainVoices {
public:
    static constexpr int kFadeSamples = AudioClip::kSampleRate / 200;  // 5 ms

    explicit MainVoices(int count);

    // False when every voice belongs to another player: this one plays in silence.
    bool Play(const void* owner, std::shared_ptr<const AudioClip> clip, bool loop, bool mute);
    void Pause(const void* owner);
    void Resume(const void* owner);
    void Stop(const void* owner);
    void SetMute(const void* owner, bool mute);
    // The player is gone: its clip fades out and its voice is free for another.
    void Release(const void* owner);
    // A paused game: every voice fades out where it is, and in again from there.
    void HoldAll(bool held);

    // The output's thread: adds the voices to `out`, clamped to 16 bits.
    void MixInto(int16_t* out, int count);

private:
    struct Sound {
        std::shared_ptr<const AudioClip> clip;  // kept until the game's thread drops it
        size_t position = 0;
        bool loop = false;
        bool ending = false;  // fades out, then is done
        bool done = true;
        float gain = 0.0f;
    };
    struct Voice {
        const void* owner = nullptr;
        Sound now;
        Sound leaving;  // the clip before, fading out under the new one
        bool paused = false;
        bool mute = false;
    };

    Voice* Find(const void* owner);
    static void End(Sound& sound);
    void MixSound(Sound& sound, bool silent, int16_t* out, int count);

    std::mutex lock_;
    std::vector<Voice> voices_;
    bool held_ = false;
};

}  // namespace engine::detail
