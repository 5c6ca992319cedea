#include "engine/audio/AudioDevice.h"

#include "engine/core/Engine.h"

#include "audio/sdl/MixerOutput.h"

namespace engine {

AudioDevice* AudioDevice::Open(Engine& engine, std::string& error) {
    std::string driver;
    auto mixer = detail::MixerOutput::Open(kPlayerChannels, kOneShotChannels, driver, error);
    if (!mixer) return nullptr;
    return &engine.AddModule(
        std::unique_ptr<AudioDevice>(new AudioDevice(std::move(mixer), std::move(driver))));
}

AudioDevice::AudioDevice(std::unique_ptr<detail::MixerOutput> mixer, std::string driver)
    : mixer_(std::move(mixer)), driver_(std::move(driver)) {}

AudioDevice::~AudioDevice() = default;

void AudioDevice::PlayMain(const AudioPlayer& player, const std::shared_ptr<const AudioClip>& clip, bool loop,
                           bool mute) {
    mixer_->PlayMain(&player, clip, loop, mute);
}

void AudioDevice::PauseMain(const AudioPlayer& player) { mixer_->PauseMain(&player); }

void AudioDevice::ResumeMain(const AudioPlayer& player) { mixer_->ResumeMain(&player); }

void AudioDevice::HoldOutput() {
    if (held_) return;
    held_ = true;
    mixer_->PauseAll();
}

void AudioDevice::LetOutputGo() {
    if (!held_) return;
    held_ = false;
    mixer_->ResumeAll();
}

void AudioDevice::StopMain(const AudioPlayer& player) { mixer_->StopMain(&player); }

void AudioDevice::PlayOneShot(const AudioPlayer& player, const std::shared_ptr<const AudioClip>& clip,
                              float volumeScale, bool mute) {
    mixer_->PlayOneShot(&player, clip, volumeScale, mute);
}

void AudioDevice::SetMute(const AudioPlayer& player, bool mute) { mixer_->SetMute(&player, mute); }

void AudioDevice::Release(const AudioPlayer& player) { mixer_->Release(&player); }

}  // namespace engine
