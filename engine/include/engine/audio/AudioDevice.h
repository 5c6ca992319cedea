#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineModule.h"

namespace engine {

class AudioPlayer;
class Engine;

namespace detail {
class MixerOutput;
}

// The system's sound output, for a run that someone hears (a window). Headless runs, tests and
// benchmarks open none: their players keep the same state and nobody hears them.
//
// Each player that plays a clip gets a channel of its own for it (looped or once; paused and
// resumed there); one-shots share the other channels, and when all of them sound, the oldest
// gives its channel to the newest. A player's mute silences its channels at once; its clip,
// which is what music is, fades over a few milliseconds at every start, stop, pause, resume,
// hold and mute instead of cutting in or out with a click. The whole mix stays under -1 dBFS.
class AudioDevice : public EngineModule {
public:
    static constexpr int kPlayerChannels = 4;
    static constexpr int kOneShotChannels = 60;

    // Opens the output and hands it to the engine, which owns it from then on and closes it when
    // it goes. Null, with `error` saying why, when there is no output: play goes on in silence.
    static AudioDevice* Open(Engine& engine, std::string& error);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The driver that sounds it ("pulseaudio", "alsa", "disk", ...).
    const std::string& DriverName() const { return driver_; }

    // The AudioPlayer's side: what its state changes sound like.
    void PlayMain(const AudioPlayer& player, const std::shared_ptr<const AudioClip>& clip, bool loop,
                  bool mute);
    void PauseMain(const AudioPlayer& player);
    void ResumeMain(const AudioPlayer& player);
    void StopMain(const AudioPlayer& player);
    void PlayOneShot(const AudioPlayer& player, const std::shared_ptr<const AudioClip>& clip,
                     float volumeScale, bool mute);
    void SetMute(const AudioPlayer& player, bool mute);
    // The player is gone: everything it sounds stops.
    void Release(const AudioPlayer& player);

    // A paused game falls silent where it is, and goes on from there: what sounds now is held,
    // and only that is let go again. Twice in a row is once.
    void HoldOutput();
    void LetOutputGo();

private:
    AudioDevice(std::unique_ptr<detail::MixerOutput> mixer, std::string driver);

    std::unique_ptr<detail::MixerOutput> mixer_;
    std::string driver_;
    bool held_ = false;
};

}  // namespace engine
