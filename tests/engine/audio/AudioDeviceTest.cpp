#include "engine/audio/AudioDevice.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"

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
};

// What SDL's disk driver wrote: the device's own mono 16-bit samples, in real time.
Heard Measure(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> s;
    int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) s.push_back(v);
    Heard h;
    double sum = 0.0;
    for (int16_t x : s) {
        h.peak = std::max(h.peak, std::abs(static_cast<int>(x)));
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
        std::string error;
        AudioDevice* device = AudioDevice::Open(engine, error);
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
        EXPECT_NEAR(h.peak, c.peak, c.peak / 50 + 2) << c.name;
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
    EXPECT_EQ(stopped.peak, 0);
}

// A paused game holds what sounds and lets exactly that go on: a clip its player had paused
// itself stays paused.
TEST(AudioDevice, HeldOutputIsSilentAndLetsGoOnlyWhatItHeld) {
    auto clip = Tone(0.05f, 0.5f);
    auto device = [] { return Engine::Current().GetModule<AudioDevice>(); };
    struct Case {
        const char* name;
        void (*play)(AudioPlayer&, const std::shared_ptr<const AudioClip>&, AudioDevice&);
        int peak;
    };
    const Case cases[] = {
        {"held",
         [](AudioPlayer& p, const auto& c, AudioDevice& d) {
             p.SetClip(c);
             p.SetLoop(true);
             p.Play();
             p.PlayOneShot(c, 1.0f);
             d.HoldOutput();
         },
         0},
        {"held and let go",
         [](AudioPlayer& p, const auto& c, AudioDevice& d) {
             p.SetClip(c);
             p.SetLoop(true);
             p.Play();
             d.HoldOutput();
             d.HoldOutput();
             d.LetOutputGo();
         },
         16384},
        {"paused by its player",
         [](AudioPlayer& p, const auto& c, AudioDevice& d) {
             p.SetClip(c);
             p.SetLoop(true);
             p.Play();
             p.Pause();
             d.HoldOutput();
             d.LetOutputGo();
         },
         0},
    };
    for (const Case& c : cases) {
        Heard h = Through(c.name, [&](AudioPlayer& p) { c.play(p, clip, *device()); });
        if (h.peak < 0) GTEST_SKIP() << "SDL has no disk audio driver here";
        EXPECT_NEAR(h.peak, c.peak, c.peak / 50 + 2) << c.name;
    }
}
