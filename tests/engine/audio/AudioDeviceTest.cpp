#include "engine/audio/AudioDevice.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/jobs/JobPool.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<const AudioClip> Tone(float seconds, float amplitude) {
    std::vector<float> s(static_cast<size_t>(seconds * AudioClip::kSampleRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(static_cast<float>(i) * 0.0627f);
    return AudioClip::Make("tone", s);
}

struct Heard {
    int peak = 0;
    double rms = 0.0;
    size_t samples = 0;
    // The peak from 0.1 s on. The device mixes on a thread of its own, so what it mixed between
    // two calls made in one frame (a play, then its stop) may reach the first buffers; a phone's
    // output does the same. What must stay silent is judged from here on.
    int tailPeak = 0;
};

// A device with its output opened here and now; null when there is none.
AudioDevice* OpenedNow(Engine& engine) {
    bool none = false;
    AudioDevice& device = AudioDevice::Install(engine, [&none](const std::string&) { none = true; });
    device.DriverName();
    return none ? nullptr : &device;
}

// What SDL's disk driver wrote: the device's own mono 16-bit samples, in real time.
Heard Measure(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> s;
    int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) s.push_back(v);
    Heard h;
    double sum = 0.0;
    const size_t tailStart = AudioClip::kSampleRate / 10;
    for (size_t i = 0; i < s.size(); ++i) {
        const int x = s[i];
        h.peak = std::max(h.peak, std::abs(x));
        if (i >= tailStart) h.tailPeak = std::max(h.tailPeak, std::abs(x));
        sum += static_cast<double>(x) * x;
    }
    h.samples = s.size();
    h.rms = s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
    return h;
}

// Plays through a real output, SDL's disk driver writing to a file, and reads back what it wrote.
template <class Play>
Heard Through(const std::string& name, Play play) {
    fs::path file =
        fs::temp_directory_path() / ("whirlwood-audio-" + std::to_string(::getpid()) + "-" + name);
    fs::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        Engine engine;
        AudioDevice* device = OpenedNow(engine);
        if (!device) return {-1, 0.0, 0};
        EXPECT_EQ(device->DriverName(), "disk");
        AudioPlayer& player = engine.CreateObject("Speaker").AddComponent<AudioPlayer>();
        play(player);
        // The disk driver writes as the output plays, at the pace of a real one: wait for 0.4 s
        // of sound to be written, however busy the machine is, not for 0.4 s of wall time.
        const std::uintmax_t wanted = AudioClip::kSampleRate * 2 * 4 / 10;
        for (int waited = 0; waited < 10000; waited += 20) {
            std::error_code ec;
            if (fs::file_size(file, ec) >= wanted && !ec) break;
            SDL_Delay(20);
        }
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    Heard h = Measure(file);
    fs::remove(file);
    return h;
}

}  // namespace

// The output sounds a one-shot at its volume scale and the player's clip at full volume; a muted
// player is silent, also for what it started before the mute.
TEST(AudioDevice, WhatPlayersSoundReachesTheOutputAtTheirVolume) {
    auto shot = Tone(0.2f, 0.5f);
    struct Case {
        const char* name;
        void (*play)(AudioPlayer&, const std::shared_ptr<const AudioClip>&);
        int peak;  // of 32767
    };
    const Case cases[] = {
        {"full", [](AudioPlayer& p, const auto& c) { p.PlayOneShot(c, 1.0f); }, 16384},
        {"half", [](AudioPlayer& p, const auto& c) { p.PlayOneShot(c, 0.5f); }, 8192},
        {"clip",
         [](AudioPlayer& p, const auto& c) {
             p.SetClip(c);
             p.SetLoop(true);
             p.Play();
         },
         16384},
        {"muted",
         [](AudioPlayer& p, const auto& c) {
             p.SetMute(true);
             p.PlayOneShot(c, 1.0f);
         },
         0},
        {"muted-later",
         [](AudioPlayer& p, const auto& c) {
             p.SetClip(c);
             p.SetLoop(true);
             p.Play();
             p.PlayOneShot(c, 1.0f);
             p.SetMute(true);
         },
         0},
    };
    for (const Case& c : cases) {
        Heard h = Through(c.name, [&](AudioPlayer& p) { c.play(p, shot); });
        if (h.peak < 0) GTEST_SKIP() << "SDL has no disk audio driver here";
        EXPECT_GT(h.samples, 44100u / 10) << c.name;  // the device ran for a while
        if (c.peak == 0) {
            EXPECT_EQ(h.tailPeak, 0) << c.name;
        } else {
            EXPECT_NEAR(h.peak, c.peak, c.peak / 50 + 2) << c.name;
        }
    }
}

// Stopping the clip silences it; a looped clip sounds for as long as the device runs.
TEST(AudioDevice, AStoppedClipFallsSilentAndALoopedOneGoesOn) {
    auto clip = Tone(0.05f, 0.5f);
    Heard looped = Through("looped", [&](AudioPlayer& p) {
        p.SetClip(clip);
        p.SetLoop(true);
        p.Play();
    });
    if (looped.peak < 0) GTEST_SKIP() << "SDL has no disk audio driver here";
    Heard stopped = Through("stopped", [&](AudioPlayer& p) {
        p.SetClip(clip);
        p.SetLoop(true);
        p.Play();
        p.Stop();
    });
    // A 50 ms clip over 0.4 s: looped it fills the time, at the RMS of its sine (0.5 / sqrt 2).
    EXPECT_NEAR(looped.rms, 0.5 / std::sqrt(2.0), 0.1);
    EXPECT_EQ(stopped.tailPeak, 0);
}

namespace {

// SDL's disk driver, writing what the device plays to a file of the test's own; the file and the
// settings go with it.
class DiskOutput {
public:
    // A tenth of a second of the output, in bytes.
    static constexpr std::uintmax_t kTenth = AudioClip::kSampleRate * 2 / 10;

    explicit DiskOutput(const std::string& name)
        : file_(fs::temp_directory_path() / ("whirlwood-audio-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove(file_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    ~DiskOutput() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        fs::remove(file_);
    }
    DiskOutput(const DiskOutput&) = delete;
    DiskOutput& operator=(const DiskOutput&) = delete;

    // However busy the machine is: the driver writes at the pace of a real output.
    std::uintmax_t WaitFor(std::uintmax_t bytes) const {
        for (int waited = 0; waited < 10000 && Written() < bytes; waited += 5) SDL_Delay(5);
        return Written();
    }
    // What was written, once the device has closed.
    std::vector<int16_t> Samples() const {
        std::ifstream in(file_, std::ios::binary);
        std::vector<int16_t> samples;
        int16_t v;
        while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
        return samples;
    }

private:
    std::uintmax_t Written() const {
        std::error_code ec;
        std::uintmax_t size = fs::file_size(file_, ec);
        return ec ? 0 : size;
    }

    fs::path file_;
};

struct HoldHeard {
    Heard held;   // from the hold on, until it is let go
    Heard after;  // from then on
};

// A looped clip through SDL's disk driver: `hold` once 0.1 s of it is out, `letGo` 0.3 s later,
// and 0.3 s more after that. The parts are measured from two buffers past each call: the device
// may have mixed one ahead of what it wrote.
template <class Hold, class LetGo>
HoldHeard ThroughAHold(const std::string& name, Hold hold, LetGo letGo) {
    DiskOutput output(name);
    const std::uintmax_t tenth = DiskOutput::kTenth;
    auto waitFor = [&](std::uintmax_t bytes) { return output.WaitFor(bytes); };
    std::uintmax_t heldAt = 0;
    std::uintmax_t letGoAt = 0;
    {
        Engine engine;
        AudioDevice* device = OpenedNow(engine);
        if (!device) return {{-1, 0.0, 0}, {-1, 0.0, 0}};
        AudioPlayer& player = engine.CreateObject("Speaker").AddComponent<AudioPlayer>();
        player.SetClip(Tone(0.05f, 0.5f));
        player.SetLoop(true);
        player.Play();
        heldAt = waitFor(tenth);
        hold(player, *device);
        letGoAt = waitFor(heldAt + 3 * tenth);
        letGo(player, *device);
        waitFor(letGoAt + 3 * tenth);
    }
    const std::vector<int16_t> samples = output.Samples();
    auto part = [&](std::uintmax_t fromByte, std::uintmax_t toByte) {
        Heard h;
        const size_t margin = 2 * 1024;
        size_t from = std::min(samples.size(), static_cast<size_t>(fromByte / 2) + margin);
        size_t to = std::min(samples.size(), static_cast<size_t>(toByte / 2));
        for (size_t i = from; i < to; ++i) h.peak = std::max(h.peak, std::abs(static_cast<int>(samples[i])));
        h.samples = to > from ? to - from : 0;
        return h;
    };
    return {part(heldAt, letGoAt), part(letGoAt, samples.size() * 2)};
}

}  // namespace

// A paused game holds what sounds and lets exactly that go on: a clip its player had paused
// itself stays paused.
TEST(AudioDevice, HeldOutputIsSilentAndLetsGoOnlyWhatItHeld) {
    struct Case {
        const char* name;
        void (*hold)(AudioPlayer&, AudioDevice&);
        int peakAfter;
    };
    const Case cases[] = {
        {"held and let go", [](AudioPlayer&, AudioDevice& d) { d.HoldOutput(); }, 16384},
        {"held twice, let go once",
         [](AudioPlayer&, AudioDevice& d) {
             d.HoldOutput();
             d.HoldOutput();
         },
         16384},
        {"paused by its player",
         [](AudioPlayer& p, AudioDevice& d) {
             p.Pause();
             d.HoldOutput();
         },
         0},
    };
    for (const Case& c : cases) {
        HoldHeard h = ThroughAHold(c.name, c.hold, [](AudioPlayer&, AudioDevice& d) { d.LetOutputGo(); });
        if (h.held.peak < 0) GTEST_SKIP() << "SDL has no disk audio driver here";
        EXPECT_GT(h.held.samples, 44100u / 10) << c.name;
        EXPECT_GT(h.after.samples, 44100u / 10) << c.name;
        EXPECT_EQ(h.held.peak, 0) << c.name;
        EXPECT_NEAR(h.after.peak, c.peakAfter, c.peakAfter / 50 + 2) << c.name;
    }
}

namespace {

// The largest sample-to-sample jump in what the disk driver wrote, while a looped clip is
// started, paused, resumed, held, let go and stopped, each a tenth of a second after the last.
int LargestStep(const std::string& name) {
    DiskOutput output(name);
    const std::uintmax_t tenth = DiskOutput::kTenth;
    auto waitFor = [&](std::uintmax_t bytes) { return output.WaitFor(bytes); };
    {
        Engine engine;
        AudioDevice* device = OpenedNow(engine);
        if (!device) return -1;
        AudioPlayer& player = engine.CreateObject("Speaker").AddComponent<AudioPlayer>();
        // A cosine begins on its crest: cut in or out there, the step is the whole amplitude.
        std::vector<float> s(AudioClip::kSampleRate / 20);
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.8f * std::cos(static_cast<float>(i) * 0.0627f);
        player.SetClip(AudioClip::Make("crest", s));
        player.SetLoop(true);
        std::uintmax_t at = waitFor(tenth);
        player.Play();
        at = waitFor(at + tenth);
        player.Pause();
        at = waitFor(at + tenth);
        player.Resume();
        at = waitFor(at + tenth);
        device->HoldOutput();
        at = waitFor(at + tenth);
        device->LetOutputGo();
        at = waitFor(at + tenth);
        player.SetMute(true);
        at = waitFor(at + tenth);
        player.SetMute(false);
        at = waitFor(at + tenth);
        player.Play();  // again from its start, over itself
        at = waitFor(at + tenth);
        player.Stop();
        at = waitFor(at + tenth);
        player.Play();
        waitFor(at + tenth);
        // ... and the device closes under it.
    }
    const std::vector<int16_t> samples = output.Samples();
    int step = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        step = std::max(step, std::abs(static_cast<int>(samples[i]) - samples[i - 1]));
    // Closed while it sounded: the file must end in silence, not on a cut.
    if (!samples.empty()) step = std::max(step, std::abs(static_cast<int>(samples.back())));
    return step;
}

}  // namespace

// Every edge of a player's clip glides: no jump larger than the clip's own steepest one
// (0.8 x 32767 x 0.0627, about 1,640) and a fade's share of it, where a cut would jump by the
// whole 26,000 of the crest.
TEST(AudioDevice, AClipStartsStopsPausesAndResumesWithoutAClick) {
    const int step = LargestStep("edges");
    if (step < 0) GTEST_SKIP() << "SDL has no disk audio driver here";
    EXPECT_LE(step, 1640 + 26214 / (AudioClip::kSampleRate / 1000) + 50);
}

namespace {
// How the output of a device installed without one comes to be opened.
enum class Opening { OnAWorker, OnABusyWorker, OnAnInlinePool, NeverAsked };
}  // namespace

// A device whose output is opened later sounds what was played before it came, in order, once
// it comes: opened as a job on a worker (one busy with another job first, so that the calls
// wait for it), what waited sounds from the next frame on; a pool without threads opens it at
// once, and a device never asked to open its output opens it at the first sound. A hold, a mute
// or a stop made while the output was on its way counts as well.
TEST(AudioDevice, AnOutputOpenedLaterSoundsWhatWasPlayedBeforeItCame) {
    struct Case {
        const char* name;
        Opening opening;
        void (*before)(AudioPlayer&, AudioDevice&);  // after the play, before the output is there
        int peak;                                    // of 32767
    };
    auto nothing = [](AudioPlayer&, AudioDevice&) {};
    const Case cases[] = {
        {"later-worker", Opening::OnAWorker, nothing, 16384},
        {"later-busy", Opening::OnABusyWorker, nothing, 16384},
        {"later-inline", Opening::OnAnInlinePool, nothing, 16384},
        {"later-unasked", Opening::NeverAsked, nothing, 16384},
        {"later-held", Opening::OnABusyWorker, [](AudioPlayer&, AudioDevice& d) { d.HoldOutput(); }, 0},
        {"later-muted", Opening::OnABusyWorker, [](AudioPlayer& p, AudioDevice&) { p.SetMute(true); }, 0},
        {"later-stopped", Opening::OnABusyWorker, [](AudioPlayer& p, AudioDevice&) { p.Stop(); }, 0},
    };
    for (const Case& c : cases) {
        DiskOutput output(c.name);
        std::vector<std::string> told;
        {
            Engine engine;
            JobPool pool(
                c.opening == Opening::OnAnInlinePool ? JobPool::Mode::Inline : JobPool::Mode::Threads, 1);
            // The pool's one worker waits on this until the calls are made.
            std::promise<void> go;
            if (c.opening == Opening::OnABusyWorker)
                pool.Post([ready = go.get_future().share()] { ready.wait(); });
            AudioDevice& device =
                AudioDevice::Install(engine, [&](const std::string& why) { told.push_back(why); });
            if (c.opening != Opening::NeverAsked) device.OpenOutputOn(pool);
            EXPECT_EQ(device.OutputSettled(), c.opening == Opening::OnAnInlinePool) << c.name;
            AudioPlayer& player = engine.CreateObject("Speaker").AddComponent<AudioPlayer>();
            player.SetClip(Tone(0.05f, 0.5f));
            player.SetLoop(true);
            player.Play();
            c.before(player, device);
            if (c.opening == Opening::OnABusyWorker) {
                EXPECT_FALSE(device.OutputSettled()) << c.name;
            }
            go.set_value();
            // The opening has run; the frame takes what it made.
            pool.Drain();
            engine.RunFrame(Engine::kFixedDeltaTime);
            EXPECT_TRUE(device.OutputSettled()) << c.name;
            output.WaitFor(4 * DiskOutput::kTenth);
        }
        if (!told.empty()) GTEST_SKIP() << "no disk audio output here: " << told.front();
        const std::vector<int16_t> samples = output.Samples();
        EXPECT_GT(samples.size(), 44100u / 10) << c.name;
        int peak = 0;
        for (int16_t x : samples) peak = std::max(peak, std::abs(static_cast<int>(x)));
        EXPECT_NEAR(peak, c.peak, c.peak / 50 + 2) << c.name;
    }
}

// Without an output the play goes on in silence, and the device says why once, on the engine's
// thread: at the first sound after the opening has run, or at the first frame after it.
TEST(AudioDevice, WithoutAnOutputPlayGoesOnAndTheDeviceSaysWhyOnce) {
    setenv("SDL_AUDIODRIVER", "whirlwood-no-such-driver", 1);
    const bool soundFirst[] = {true, false};
    for (bool first : soundFirst) {
        Engine engine;
        JobPool pool(JobPool::Mode::Threads, 1);
        std::vector<std::string> told;
        std::vector<std::thread::id> toldOn;
        AudioDevice& device = AudioDevice::Install(engine, [&](const std::string& why) {
            told.push_back(why);
            toldOn.push_back(std::this_thread::get_id());
        });
        device.OpenOutputOn(pool);
        AudioPlayer& player = engine.CreateObject("Speaker").AddComponent<AudioPlayer>();
        pool.Drain();
        if (first) {
            player.PlayOneShot(Tone(0.2f, 0.5f));
        } else {
            engine.RunFrame(Engine::kFixedDeltaTime);
        }
        EXPECT_TRUE(device.OutputSettled()) << first;
        ASSERT_EQ(told.size(), 1u) << first;
        EXPECT_NE(told[0].find("no audio"), std::string::npos) << told[0];
        EXPECT_EQ(toldOn[0], std::this_thread::get_id());
        player.PlayOneShot(Tone(0.2f, 0.5f));
        engine.RunFrame(Engine::kFixedDeltaTime);
        EXPECT_EQ(player.SoundingOneShots(), first ? 2 : 1) << first;
        EXPECT_EQ(told.size(), 1u) << first;
    }
    unsetenv("SDL_AUDIODRIVER");
}
