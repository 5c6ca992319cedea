#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"

namespace engine::detail {

// SDL_mixer behind AudioDevice: mono 16-bit at the clips' own rate, so that a clip's samples are
// the chunk's samples and nothing is converted or copied; SDL converts to what the hardware
// takes. Channels 0 .. players-1 are reserved, one per player that plays a clip; the rest play
// one-shots. Owners are only compared, never dereferenced.
class MixerOutput {
public:
    static std::unique_ptr<MixerOutput> Open(int playerChannels, int oneShotChannels, std::string& driver,
                                             std::string& error);
    ~MixerOutput();
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    void PlayMain(const void* owner, const std::shared_ptr<const AudioClip>& clip, bool loop, bool mute);
    void PauseMain(const void* owner);
    void ResumeMain(const void* owner);
    void StopMain(const void* owner);
    void PlayOneShot(const void* owner, const std::shared_ptr<const AudioClip>& clip, float volumeScale,
                     bool mute);
    void SetMute(const void* owner, bool mute);
    void Release(const void* owner);
    // Pauses every channel that sounds now, and later resumes exactly those: a channel its
    // player had paused stays paused.
    void PauseAll();
    void ResumeAll();

private:
    struct Channel {
        const void* owner = nullptr;
        float volume = 1.0f;
    };
    struct Chunk {
        std::shared_ptr<const AudioClip> clip;  // keeps the samples alive while the mixer reads them
        Mix_Chunk* chunk = nullptr;
    };

    MixerOutput(int playerChannels, int oneShotChannels);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    // The player's reserved channel; with `assign`, a free one is given to it. -1 when none.
    int MainChannel(const void* owner, bool assign);
    static int MixVolume(float volume, bool mute);

    int playerChannels_;
    int oneShotChannels_;
    std::vector<Channel> channels_;
    std::unordered_map<const AudioClip*, Chunk> chunks_;
    std::vector<int> heldChannels_;
};

}  // namespace engine::detail
