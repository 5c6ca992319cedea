#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"

#include "audio/sdl/MainVoices.h"
#include "audio/sdl/MixerLibrary.h"

namespace engine::detail {

// SDL_mixer behind AudioDevice: mono 16-bit at the clips' own rate, so that a clip's samples are
// the chunk's samples and nothing is converted or copied; SDL converts to what the hardware
// takes. A player's own clip plays on one of our voices, mixed first, with a fade at every edge;
// one-shots play on the mixer's channels over them. The sum goes through a soft limiter, and at
// the close everything fades out before the device goes. Owners are only compared, never
// dereferenced.
class MixerOutput {
public:
    // Through `library`'s functions, which must outlive the output.
    static std::unique_ptr<MixerOutput> Open(const MixerLibrary& library, int playerChannels,
                                             int oneShotChannels, std::string& driver, std::string& error);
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

    MixerOutput(const MixerFunctions& mix, int playerChannels, int oneShotChannels);
    static std::unique_ptr<MixerOutput> OpenHere(const MixerLibrary& library, int playerChannels,
                                                 int oneShotChannels, std::string& driver,
                                                 std::string& error);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    static int MixVolume(float volume, bool mute);
    static void MixVoices(void* self, Uint8* stream, int bytes);
    static void Finish(void* self, Uint8* stream, int bytes);
    // Waits, a short while at most, until the output has faded to silence.
    void FadeOut();

    const MixerFunctions& mix_;
    int oneShotChannels_;
    MainVoices voices_;
    std::mutex closeLock_;
    std::condition_variable closed_;
    bool closing_ = false;
    bool silent_ = false;
    float closeGain_ = 1.0f;  // the output's thread alone
    std::vector<Channel> channels_;
    std::unordered_map<const AudioClip*, Chunk> chunks_;
    std::vector<int> heldChannels_;
};

}  // namespace engine::detail
