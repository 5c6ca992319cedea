#include "audio/sdl/MixerOutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include <SDL.h>

#include "audio/sdl/AlsaMessages.h"
#include "audio/sdl/SoftLimiter.h"

namespace engine::detail {

namespace {
constexpr int kOneShotGroup = 1;
constexpr int kBufferSamples = 1024;  // about 23 ms: short enough that a throw is heard at the tap
// A device that stopped asking for sound must not keep the game from closing.
constexpr auto kLongestCloseFade = std::chrono::milliseconds(250);

// SDL_mixer marks a paused channel with the tick count of the moment, so a pause in a
// millisecond whose count reads 0 (SDL's first, or one every 49 days) would not hold.
void Pause(const MixerFunctions& mix, int channel) {
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    mix.Pause(channel);
}
}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::Open(const MixerLibrary& library, int playerChannels,
                                               int oneShotChannels, std::string& driver, std::string& error) {
    struct Opening {
        const MixerLibrary& library;
        int playerChannels;
        int oneShotChannels;
        std::string& driver;
        std::string& error;
        std::unique_ptr<MixerOutput> out;
    } opening{library, playerChannels, oneShotChannels, driver, error, nullptr};
    // SDL keeps the error a thread met (probing its drivers leaves one) until the process ends,
    // and frees it with the thread only for threads it started itself, not for the job pool's:
    // the opening runs on one of SDL's, unless there are none (a page).
    const auto open = [](void* data) {
        auto* o = static_cast<Opening*>(data);
        o->out = OpenHere(o->library, o->playerChannels, o->oneShotChannels, o->driver, o->error);
        return 0;
    };
    if (SDL_Thread* thread = SDL_CreateThread(open, "whirlwood-audio", &opening)) {
        SDL_WaitThread(thread, nullptr);
    } else {
        open(&opening);
    }
    return std::move(opening.out);
}

std::unique_ptr<MixerOutput> MixerOutput::OpenHere(const MixerLibrary& library, int playerChannels,
                                                   int oneShotChannels, std::string& driver,
                                                   std::string& error) {
    const MixerFunctions& mix = library.Functions();
    QuietAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // No change allowed: the device takes our format as it is and SDL converts behind it.
    if (mix.OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 1, kBufferSamples, nullptr, 0) != 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    // Our voices and the limiter read the stream as mono 16-bit samples.
    if (mix.QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels != 1) {
        error = "no audio device: not opened as mono 16-bit";
        mix.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver = name ? name : "";
    std::unique_ptr<MixerOutput> out(new MixerOutput(mix, playerChannels, oneShotChannels));
    mix.AllocateChannels(oneShotChannels);
    mix.GroupChannels(0, oneShotChannels - 1, kOneShotGroup);
    mix.HookMusic(&MixerOutput::MixVoices, out.get());
    mix.SetPostMix(&MixerOutput::Finish, out.get());
    return out;
}

MixerOutput::MixerOutput(const MixerFunctions& mix, int playerChannels, int oneShotChannels)
    : mix_(mix),
      oneShotChannels_(oneShotChannels),
      voices_(playerChannels),
      channels_(static_cast<size_t>(oneShotChannels)) {}

MixerOutput::~MixerOutput() {
    FadeOut();
    mix_.HookMusic(nullptr, nullptr);
    mix_.SetPostMix(nullptr, nullptr);
    mix_.HaltChannel(-1);
    for (auto& [clip, c] : chunks_) mix_.FreeChunk(c.chunk);
    mix_.CloseAudio();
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
    Mix_Chunk* chunk = mix_.QuickLoadRaw(data, static_cast<Uint32>(bytes));
    if (!chunk) return nullptr;
    chunks_.emplace(clip.get(), Chunk{clip, chunk});
    return chunk;
}

void MixerOutput::PlayMain(const void* owner, const std::shared_ptr<const AudioClip>& clip, bool loop,
                           bool mute) {
    voices_.Play(owner, clip, loop, mute);
}

void MixerOutput::PauseMain(const void* owner) { voices_.Pause(owner); }

void MixerOutput::ResumeMain(const void* owner) { voices_.Resume(owner); }

void MixerOutput::StopMain(const void* owner) { voices_.Stop(owner); }

void MixerOutput::PlayOneShot(const void* owner, const std::shared_ptr<const AudioClip>& clip,
                              float volumeScale, bool mute) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int channel = mix_.GroupAvailable(kOneShotGroup);
    if (channel < 0) channel = mix_.GroupOldest(kOneShotGroup);
    if (channel < 0 || channel >= oneShotChannels_) return;
    mix_.HaltChannel(channel);
    channels_[static_cast<size_t>(channel)] = {owner, volumeScale};
    // The volume is set before the sound starts, so no buffer of it is mixed louder.
    mix_.Volume(channel, MixVolume(volumeScale, mute));
    mix_.PlayChannelTimed(channel, chunk, 0, -1);
}

void MixerOutput::SetMute(const void* owner, bool mute) {
    voices_.SetMute(owner, mute);
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].owner == owner)
            mix_.Volume(static_cast<int>(i), MixVolume(channels_[i].volume, mute));
    }
}

void MixerOutput::Release(const void* owner) {
    voices_.Release(owner);
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].owner != owner) continue;
        mix_.HaltChannel(static_cast<int>(i));
        mix_.Resume(static_cast<int>(i));
        channels_[i] = {};
    }
}

void MixerOutput::PauseAll() {
    voices_.HoldAll(true);
    for (int i = 0; i < oneShotChannels_; ++i) {
        if (mix_.Playing(i) && !mix_.Paused(i)) {
            Pause(mix_, i);
            heldChannels_.push_back(i);
        }
    }
}

void MixerOutput::ResumeAll() {
    voices_.HoldAll(false);
    for (int channel : heldChannels_) mix_.Resume(channel);
    heldChannels_.clear();
}

void MixerOutput::MixVoices(void* self, Uint8* stream, int bytes) {
    static_cast<MixerOutput*>(self)->voices_.MixInto(reinterpret_cast<int16_t*>(stream),
                                                     bytes / static_cast<int>(sizeof(int16_t)));
}

void MixerOutput::Finish(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<MixerOutput*>(self);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    const int count = bytes / static_cast<int>(sizeof(int16_t));
    SoftLimiter::Apply(samples, count);
    std::lock_guard guard(out->closeLock_);
    if (!out->closing_) return;
    for (int i = 0; i < count; ++i) {
        out->closeGain_ = std::max(0.0f, out->closeGain_ - 1.0f / MainVoices::kFadeSamples);
        samples[i] = static_cast<int16_t>(static_cast<float>(samples[i]) * out->closeGain_);
    }
    if (out->closeGain_ <= 0.0f && !out->silent_) {
        out->silent_ = true;
        out->closed_.notify_all();
    }
}

void MixerOutput::FadeOut() {
    std::unique_lock guard(closeLock_);
    closing_ = true;
    closed_.wait_for(guard, kLongestCloseFade, [this] { return silent_; });
}

}  // namespace engine::detail
