#include "engine/audio/sdl/MixerOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <SDL.h>

#include "engine/audio/sdl/AlsaMessages.h"

namespace engine::detail {

namespace {
constexpr int kOneShotGroup = 1;
constexpr int kBufferSamples = 1024;  // about 23 ms: short enough that a throw is heard at the tap

// SDL_mixer marks a paused channel with the tick count of the moment, so a pause in a
// millisecond whose count reads 0 (SDL's first, or one every 49 days) would not hold.
void Pause(int channel) {
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_Pause(channel);
}
}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::Open(int playerChannels, int oneShotChannels, std::string& driver,
                                               std::string& error) {
    QuietAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // No change allowed: the device takes our format as it is and SDL converts behind it.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 1, kBufferSamples, nullptr, 0) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver = name ? name : "";
    std::unique_ptr<MixerOutput> out(new MixerOutput(playerChannels, oneShotChannels));
    int total = playerChannels + oneShotChannels;
    Mix_AllocateChannels(total);
    Mix_ReserveChannels(playerChannels);
    Mix_GroupChannels(playerChannels, total - 1, kOneShotGroup);
    return out;
}

MixerOutput::MixerOutput(int playerChannels, int oneShotChannels)
    : playerChannels_(playerChannels),
      oneShotChannels_(oneShotChannels),
      channels_(static_cast<size_t>(playerChannels + oneShotChannels)) {}

MixerOutput::~MixerOutput() {
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerOutput::MixVolume(float volume, bool mute) {
    if (mute || !(volume > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* MixerOutput::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->SampleCount() == 0) return nullptr;
    auto found = chunks_.find(clip.get());
    if (found != chunks_.end()) return found->second.chunk;
    size_t bytes = clip->SampleCount() * sizeof(int16_t);
    if (bytes > std::numeric_limits<Uint32>::max()) return nullptr;
    // The mixer only reads a chunk that it did not allocate; it never writes or frees it.
    auto* data = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->Samples().data()));
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(data, static_cast<Uint32>(bytes));
    if (!chunk) return nullptr;
    chunks_.emplace(clip.get(), Chunk{clip, chunk});
    return chunk;
}

int MixerOutput::MainChannel(const void* owner, bool assign) {
    for (int i = 0; i < playerChannels_; ++i) {
        if (channels_[static_cast<size_t>(i)].owner == owner) return i;
    }
    if (!assign) return -1;
    for (int i = 0; i < playerChannels_; ++i) {
        if (!channels_[static_cast<size_t>(i)].owner) {
            channels_[static_cast<size_t>(i)] = {owner, 1.0f};
            return i;
        }
    }
    return -1;  // more players than channels: this one plays in silence
}

void MixerOutput::PlayMain(const void* owner, const std::shared_ptr<const AudioClip>& clip, bool loop,
                           bool mute) {
    int channel = MainChannel(owner, true);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (channel < 0 || !chunk) return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolume(1.0f, mute));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerOutput::PauseMain(const void* owner) {
    if (int channel = MainChannel(owner, false); channel >= 0) Pause(channel);
}

void MixerOutput::ResumeMain(const void* owner) {
    if (int channel = MainChannel(owner, false); channel >= 0) Mix_Resume(channel);
}

void MixerOutput::StopMain(const void* owner) {
    if (int channel = MainChannel(owner, false); channel >= 0) {
        Mix_HaltChannel(channel);
        Mix_Resume(channel);  // a paused channel stays paused for its next clip otherwise
    }
}

void MixerOutput::PlayOneShot(const void* owner, const std::shared_ptr<const AudioClip>& clip,
                              float volumeScale, bool mute) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) channel = Mix_GroupOldest(kOneShotGroup);
    if (channel < playerChannels_ || channel >= playerChannels_ + oneShotChannels_) return;
    Mix_HaltChannel(channel);
    channels_[static_cast<size_t>(channel)] = {owner, volumeScale};
    // The volume is set before the sound starts, so no buffer of it is mixed louder.
    Mix_Volume(channel, MixVolume(volumeScale, mute));
    Mix_PlayChannel(channel, chunk, 0);
}

void MixerOutput::SetMute(const void* owner, bool mute) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].owner == owner)
            Mix_Volume(static_cast<int>(i), MixVolume(channels_[i].volume, mute));
    }
}

void MixerOutput::Release(const void* owner) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].owner != owner) continue;
        Mix_HaltChannel(static_cast<int>(i));
        Mix_Resume(static_cast<int>(i));
        channels_[i] = {};
    }
}

void MixerOutput::PauseAll() {
    const int total = playerChannels_ + oneShotChannels_;
    for (int i = 0; i < total; ++i) {
        if (Mix_Playing(i) && !Mix_Paused(i)) {
            Pause(i);
            heldChannels_.push_back(i);
        }
    }
}

void MixerOutput::ResumeAll() {
    for (int channel : heldChannels_) Mix_Resume(channel);
    heldChannels_.clear();
}

}  // namespace engine::detail
