/*
 * Opens the sound output, on a pool thread or on the spot, and passes players' calls to the mixer
 * that results. Each public call becomes a Call given to Sound, which applies it at once, keeps it
 * in waiting_ while the opening runs, or drops it when there turned out to be no output. Settle is
 * the one step from waiting to settled: it takes the result out of opening_, reports a failure and
 * plays back what waited, in order.
 */
#include "engine/audio/AudioDevice.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/jobs/JobPool.h"

#include "audio/sdl/MixerLibrary.h"
#include "audio/sdl/MixerOutput.h"

namespace engine {

// What the opening made: the output, or why there is none.
struct AudioDevice::Opened {
    std::unique_ptr<detail::MixerOutput> mixer;
    std::string driver;
    std::string error;
};

// Works on locals alone and touches no device state, so it can run on another thread. A null mixer
// in the result is how failure shows, whether the library or the output was missing.
std::shared_ptr<AudioDevice::Opened> AudioDevice::OpenOutput() {
    auto opened = std::make_shared<Opened>();
    if (const detail::MixerLibrary* library = detail::MixerLibrary::Shared(opened->error)) {
        opened->mixer = detail::MixerOutput::Open(*library, kPlayerChannels, kOneShotChannels, opened->driver,
                                                  opened->error);
    }
    return opened;
}

// Opens nothing yet: the empty result marks the opening as not asked for, and OpenOutputOn, the
// first sound or DriverName starts it.
AudioDevice& AudioDevice::Install(Engine& engine, std::function<void(const std::string&)> noOutput) {
    return engine.AddModule(std::unique_ptr<AudioDevice>(new AudioDevice({}, std::move(noOutput))));
}

AudioDevice::AudioDevice(JobResult<std::shared_ptr<Opened>> opening,
                         std::function<void(const std::string&)> noOutput)
    : opening_(std::move(opening)), noOutput_(std::move(noOutput)) {}

AudioDevice::~AudioDevice() {
    // An opening still running is waited for, so that its output closes here, with the engine;
    // what waited for it is not worth sounding now.
    waiting_.clear();
    if (opening_.Valid()) Settle();
}

void AudioDevice::OpenOutputOn(JobPool& pool) {
    if (opening_.Valid()) return;
    // A pool without threads (a page) would keep the job until the sounds' synthesis is done,
    // and the sounds want the output long before: it is opened here and now instead.
    if (pool.Inline()) {
        OpenHereIfUnasked();
        Settle();
        return;
    }
    opening_ = pool.Later(&AudioDevice::OpenOutput);
}

// Needs a valid opening_, and waits in Get if the job is still running. Later calls return at
// once.
void AudioDevice::Settle() {
    if (settled_) return;
    Opened& opened = *opening_.Get();
    // Set before noOutput_ is called, so a sound made from that callback is dropped instead of
    // settling again.
    settled_ = true;
    mixer_ = std::move(opened.mixer);
    driver_ = opened.driver;
    if (!mixer_ && noOutput_) noOutput_(opened.error);
    // Without a mixer the waiting calls are let go unplayed.
    std::vector<Call> waiting = std::move(waiting_);
    waiting_.clear();
    if (mixer_) {
        for (const Call& call : waiting) Apply(*mixer_, call);
    }
}

void AudioDevice::Sound(const Call& call) {
    if (mixer_) {
        Apply(*mixer_, call);
    } else if (!settled_) {
        SoundBeforeSettled(call);
    }
}

void AudioDevice::SoundBeforeSettled(const Call& call) {
    OpenHereIfUnasked();
    if (!opening_.Ready()) {
        waiting_.push_back(call);
        return;
    }
    // Settling first keeps the order: with PlayMain and SetMute waiting, a StopMain arriving now
    // is applied third. The Sound after it cannot come back here, as settled_ is then true.
    Settle();
    Sound(call);
}

void AudioDevice::OpenHereIfUnasked() {
    if (!opening_.Valid()) opening_ = JobResult<std::shared_ptr<Opened>>::Of(OpenOutput());
}

// Reads only the fields its kind needs. Hold and LetGo have no owner and act on the whole mixer.
void AudioDevice::Apply(detail::MixerOutput& mixer, const Call& c) {
    switch (c.kind) {
        case Call::Kind::PlayMain:
            mixer.PlayMain(c.owner, c.clip, c.loop, c.mute);
            break;
        case Call::Kind::PauseMain:
            mixer.PauseMain(c.owner);
            break;
        case Call::Kind::ResumeMain:
            mixer.ResumeMain(c.owner);
            break;
        case Call::Kind::StopMain:
            mixer.StopMain(c.owner);
            break;
        case Call::Kind::PlayOneShot:
            mixer.PlayOneShot(c.owner, c.clip, c.volume, c.mute);
            break;
        case Call::Kind::SetMute:
            mixer.SetMute(c.owner, c.mute);
            break;
        case Call::Kind::Release:
            mixer.Release(c.owner);
            break;
        case Call::Kind::Hold:
            mixer.PauseAll();
            break;
        case Call::Kind::LetGo:
            mixer.ResumeAll();
            break;
    }
}

// Lets waiting calls sound once the opening is done, even if no new call comes. It neither starts
// an opening nor waits for one.
void AudioDevice::BeginFrame(double) {
    if (!settled_ && opening_.Valid() && opening_.Ready()) Settle();
}

// Can block, since the name is known only after the opening has ended.
const std::string& AudioDevice::DriverName() {
    OpenHereIfUnasked();
    Settle();
    return driver_;
}

void AudioDevice::PlayMain(const AudioPlayer& player, const std::shared_ptr<const AudioClip>& clip, bool loop,
                           bool mute) {
    Sound(Call(Call::Kind::PlayMain, &player, clip, 1.0f, loop, mute));
}

void AudioDevice::PauseMain(const AudioPlayer& player) { Sound(Call(Call::Kind::PauseMain, &player)); }

void AudioDevice::ResumeMain(const AudioPlayer& player) { Sound(Call(Call::Kind::ResumeMain, &player)); }

// A flag, not a count: two holds are undone by one LetOutputGo. Only a change is passed on.
void AudioDevice::HoldOutput() {
    if (held_) return;
    held_ = true;
    Sound(Call(Call::Kind::Hold));
}

void AudioDevice::LetOutputGo() {
    if (!held_) return;
    held_ = false;
    Sound(Call(Call::Kind::LetGo));
}

void AudioDevice::StopMain(const AudioPlayer& player) { Sound(Call(Call::Kind::StopMain, &player)); }

void AudioDevice::PlayOneShot(const AudioPlayer& player, const std::shared_ptr<const AudioClip>& clip,
                              float volumeScale, bool mute) {
    Sound(Call(Call::Kind::PlayOneShot, &player, clip, volumeScale, false, mute));
}

void AudioDevice::SetMute(const AudioPlayer& player, bool mute) {
    Sound(Call(Call::Kind::SetMute, &player, nullptr, 1.0f, false, mute));
}

// Queued like the rest, so a PlayMain still waiting for this player is applied before its release.
void AudioDevice::Release(const AudioPlayer& player) { Sound(Call(Call::Kind::Release, &player)); }

}  // namespace engine
