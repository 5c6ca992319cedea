#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineModule.h"
#include "engine/jobs/JobResult.h"

namespace engine {

class AudioPlayer;
class Engine;
class JobPool;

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

    // The device, handed to the engine, which owns it from then on and closes its output when it
    // goes. The output is opened later (OpenOutputOn): a window shows its first frame without
    // loading SDL_mixer and opening the system's output first. While the output is being opened,
    // what the players sound waits in order and is sounded as it comes (at the next frame's
    // start), a few milliseconds late rather than a frame held up; anything sounded before the
    // opening was asked for opens the output there and then. Without an output, play goes on in
    // silence, and `noOutput` is told why, once, on the engine's thread.
    static AudioDevice& Install(Engine& engine, std::function<void(const std::string&)> noOutput);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the output as a job of `pool`, off this thread; a pool without threads opens it
    // here and now. Once only.
    void OpenOutputOn(JobPool& pool);
    // The output has been opened, or found missing, and what waited for it has been sounded.
    bool OutputSettled() const { return settled_; }

    // The driver that sounds it ("pulseaudio", "alsa", "disk", ...): waits for the output.
    const std::string& DriverName();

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

    // Takes the output once its job has run and sounds what waited for it, or tells `noOutput`
    // that there is none.
    void BeginFrame(double gameTime) override;

private:
    struct Opened;
    // One of the calls below, as the output is to take it.
    struct Call {
        enum class Kind : uint8_t {
            PlayMain,
            PauseMain,
            ResumeMain,
            StopMain,
            PlayOneShot,
            SetMute,
            Release,
            Hold,
            LetGo
        };
        explicit Call(Kind k, const AudioPlayer* o = nullptr, std::shared_ptr<const AudioClip> c = nullptr,
                      float v = 1.0f, bool l = false, bool m = false)
            : kind(k), owner(o), clip(std::move(c)), volume(v), loop(l), mute(m) {}
        Kind kind;
        const AudioPlayer* owner;
        std::shared_ptr<const AudioClip> clip;
        float volume;
        bool loop;
        bool mute;
    };

    AudioDevice(JobResult<std::shared_ptr<Opened>> opening, std::function<void(const std::string&)> noOutput);
    static std::shared_ptr<Opened> OpenOutput();
    // `call` on the output now, or once it is there; never without one.
    void Sound(const Call& call);
    void SoundBeforeSettled(const Call& call);
    void OpenHereIfUnasked();
    static void Apply(detail::MixerOutput& mixer, const Call& call);
    // Waits for the opening, takes what it made and sounds what waited.
    void Settle();

    JobResult<std::shared_ptr<Opened>> opening_;
    std::function<void(const std::string&)> noOutput_;
    bool settled_ = false;
    std::vector<Call> waiting_;  // while the output is being opened
    std::unique_ptr<detail::MixerOutput> mixer_;
    std::string driver_;
    bool held_ = false;
};

}  // namespace engine
