/*
 * Keeps a player's playback state by arithmetic on the engine's game time and passes each change
 * on to the AudioDevice module when there is one. The position comes from startTime_ while playing
 * and from heldAt_ while paused, so state and time can be answered without a device. The end of an
 * unlooped clip is not stored: GetState works it out, while state_ stays Playing until a later
 * call changes it.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
double Now() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GameTime() : 0.0;
}
}  // namespace

AudioPlayer::AudioPlayer(const AudioPlayer& other)
    : Component(other), clip_(other.clip_), loop_(other.loop_), mute_(other.mute_) {}

AudioDevice* AudioPlayer::Device() const {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetModule<AudioDevice>() : nullptr;
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    if (state_ != State::Stopped) Stop();
    clip_ = std::move(clip);
}

void AudioPlayer::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    if (AudioDevice* d = Device()) d->SetMute(*this, mute_);
}

void AudioPlayer::Play() {
    if (!clip_) return;
    state_ = State::Playing;
    // Fixed for this run, with the value the device gets below; GetState and Time read it instead
    // of loop_.
    looping_ = loop_;
    startTime_ = Now();
    heldAt_ = 0.0;
    if (AudioDevice* d = Device()) d->PlayMain(*this, clip_, loop_, mute_);
}

void AudioPlayer::Pause() {
    // Asks GetState, not state_: a clip that has run past its end counts as stopped and cannot be
    // paused.
    if (GetState() != State::Playing) return;
    heldAt_ = Position();
    state_ = State::Paused;
    if (AudioDevice* d = Device()) d->PauseMain(*this);
}

void AudioPlayer::Resume() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    // Moves the start back by the time already played: held at 2 s and resumed at 10 s, it starts
    // at 8, so Position goes on from 2.
    startTime_ = Now() - heldAt_;
    if (AudioDevice* d = Device()) d->ResumeMain(*this);
}

void AudioPlayer::Stop() {
    state_ = State::Stopped;
    heldAt_ = 0.0;
    if (AudioDevice* d = Device()) d->StopMain(*this);
}

void AudioPlayer::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!clip) return;
    double now = Now();
    // The earliest end is a finished slot if there is one; otherwise the one-shot nearest its end
    // drops out of the count.
    auto slot = std::min_element(oneShotEnds_.begin(), oneShotEnds_.end());
    *slot = now + clip->Length();
    if (AudioDevice* d = Device()) d->PlayOneShot(*this, clip, volumeScale, mute_);
}

double AudioPlayer::Position() const {
    if (state_ == State::Paused) return heldAt_;
    if (state_ == State::Stopped) return 0.0;
    return Now() - startTime_;
}

AudioPlayer::State AudioPlayer::GetState() const {
    if (state_ == State::Playing && !looping_ && clip_ && Position() >= clip_->Length())
        return State::Stopped;
    return state_;
}

float AudioPlayer::Time() const {
    if (!clip_ || GetState() == State::Stopped) return 0.0f;
    double length = clip_->Length();
    double position = Position();
    // A 3 s loop at 7.5 s reads 1.5; a zero length would make fmod return NaN.
    if (looping_ && length > 0.0) position = std::fmod(position, length);
    return static_cast<float>(std::min(position, length));
}

int AudioPlayer::SoundingOneShots() const {
    double now = Now();
    return static_cast<int>(
        std::count_if(oneShotEnds_.begin(), oneShotEnds_.end(), [now](double end) { return end > now; }));
}

void AudioPlayer::OnDetached() {
    // A player leaving the world takes its sounds with it.
    state_ = State::Stopped;
    oneShotEnds_.fill(0.0);
    if (AudioDevice* d = Device()) d->Release(*this);
}

}  // namespace engine
