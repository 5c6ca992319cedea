#include "game/sound/SoundSynth.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>
#include <span>

#include "engine/jobs/JobPool.h"

#include "game/sound/MusicLoop.h"
#include "game/sound/SynthTools.h"

namespace VarnelGames {

using synth::Filter;
using synth::Noise;
using synth::Partial;
using synth::Samples;
using synth::Tone;

namespace {

const synth::SineTable& Sine() {
    static const synth::SineTable table;
    return table;
}

// A short burst of filtered noise from `start`: a knock, a splinter, a strike.
void AddBurst(std::vector<float>& out, size_t start, Noise& noise, float level, float decaySeconds,
              float cutoffHz, bool highPass) {
    Filter filter;
    size_t n = Samples(decaySeconds * 6.0f);
    if (start + n > out.size()) out.resize(start + n, 0.0f);
    float env = level;
    float decay = std::exp(-1.0f / (decaySeconds * synth::kRate));
    for (size_t i = 0; i < n; ++i) {
        Filter::Out f = filter.Run(noise.Next(), cutoffHz, 1.2f);
        out[start + i] += env * (highPass ? f.high : f.band);
        env *= decay;
    }
}

// Bell-like partials: the struck tone and a few overtones that die away faster.
std::vector<Partial> Bell(float decaySeconds) {
    return {{1.0f, 1.0f, decaySeconds},
            {2.0f, 0.3f, decaySeconds * 0.5f},
            {3.0f, 0.12f, decaySeconds * 0.25f},
            {4.2f, 0.08f, decaySeconds * 0.15f}};
}

void AddBellNote(std::vector<float>& out, float at, int note, float gain, float decaySeconds) {
    Tone t{.hz = synth::NoteHz(note), .gain = gain, .attackSeconds = 0.002f, .seconds = decaySeconds * 4.0f};
    synth::AddTone(out, Samples(at), t, Bell(decaySeconds), Sine());
}

std::vector<float> Finish(std::vector<float> samples, float peak) {
    synth::Normalise(samples, peak);
    return samples;
}

GameSounds::Clip MakeClip(const char* name, const std::vector<float>& samples) {
    return engine::AudioClip::Make(name, std::span<const float>(samples));
}

}  // namespace

std::vector<float> SoundSynth::WoodenThunk() {
    std::vector<float> out(Samples(0.22f), 0.0f);
    // A low body that sags in pitch as the wood takes the blow, and inharmonic wood resonances.
    Tone body{
        .hz = 150.0f, .attackSeconds = 0.001f, .seconds = 0.22f, .glideTo = 0.75f, .glideSeconds = 0.05f};
    synth::AddTone(out, 0, body, {{1.0f, 1.0f, 0.06f}, {2.3f, 0.35f, 0.03f}, {3.9f, 0.2f, 0.015f}}, Sine());
    Noise noise(0x7a11u);
    AddBurst(out, 0, noise, 0.5f, 0.006f, 1800.0f, false);
    out.resize(Samples(0.22f));
    return Finish(std::move(out), 0.55f);
}

std::vector<float> SoundSynth::Whoosh() {
    size_t n = Samples(0.32f);
    std::vector<float> out(n, 0.0f);
    Noise noise(0xb1adeu);
    Filter filter;
    for (size_t i = 0; i < n; ++i) {
        float x = static_cast<float>(i) / static_cast<float>(n);
        float swell = std::sin(std::numbers::pi_v<float> * x);
        // The air's pitch rises as the blade passes and falls as it goes.
        Filter::Out f = filter.Run(noise.Next(), 500.0f + 2200.0f * swell, 2.0f);
        out[i] = swell * swell * (1.0f - 0.3f * x) * (f.band + 0.3f * f.high);
    }
    return Finish(std::move(out), 0.45f);
}

std::vector<float> SoundSynth::MetalClang() {
    std::vector<float> out(Samples(1.3f), 0.0f);
    // Steel rings at the modes of a struck bar; a slightly detuned twin makes it shimmer.
    Tone ring{.hz = 520.0f, .attackSeconds = 0.001f, .seconds = 1.3f};
    synth::AddTone(out, 0, ring,
                   {{1.0f, 1.0f, 0.5f}, {2.76f, 0.6f, 0.35f}, {5.40f, 0.4f, 0.2f}, {8.93f, 0.25f, 0.12f}},
                   Sine());
    Tone twin{.hz = 523.5f, .gain = 0.5f, .attackSeconds = 0.001f, .seconds = 1.3f};
    synth::AddTone(out, 0, twin, {{1.0f, 1.0f, 0.6f}, {2.76f, 0.4f, 0.3f}}, Sine());
    Noise noise(0xc1a9u);
    AddBurst(out, 0, noise, 0.6f, 0.004f, 3000.0f, true);
    out.resize(Samples(1.3f));
    return Finish(std::move(out), 0.6f);
}

std::vector<float> SoundSynth::WoodCrack() {
    std::vector<float> out(Samples(0.7f), 0.0f);
    Noise noise(0xc7acu);
    // Splinters: a few sharp snaps in the first tenth of a second, each weaker than the last.
    float at = 0.0f, level = 1.0f;
    for (int i = 0; i < 6; ++i) {
        AddBurst(out, Samples(at), noise, level, 0.003f, 2000.0f + 2000.0f * (noise.Next() + 1.0f) / 2.0f,
                 false);
        at += 0.012f + 0.01f * (noise.Next() + 1.0f);
        level *= 0.75f;
    }
    Tone thump{.hz = 90.0f,
               .gain = 0.8f,
               .attackSeconds = 0.002f,
               .seconds = 0.5f,
               .glideTo = 0.6f,
               .glideSeconds = 0.08f};
    synth::AddTone(out, 0, thump, {{1.0f, 1.0f, 0.12f}, {2.1f, 0.3f, 0.05f}}, Sine());
    AddBurst(out, Samples(0.01f), noise, 0.3f, 0.1f, 1200.0f, false);
    out.resize(Samples(0.7f));
    return Finish(std::move(out), 0.5f);
}

std::vector<float> SoundSynth::CoinChime() {
    std::vector<float> out(Samples(0.6f), 0.0f);
    AddBellNote(out, 0.0f, 83, 0.8f, 0.12f);   // B5
    AddBellNote(out, 0.07f, 88, 1.0f, 0.14f);  // E6
    out.resize(Samples(0.6f));
    return Finish(std::move(out), 0.5f);
}

std::vector<float> SoundSynth::BossExplosion() {
    size_t n = Samples(1.8f);
    std::vector<float> out(n, 0.0f);
    Tone boom{.hz = 70.0f, .attackSeconds = 0.004f, .seconds = 1.8f, .glideTo = 0.45f, .glideSeconds = 0.3f};
    synth::AddTone(out, 0, boom, {{1.0f, 1.0f, 0.5f}, {2.0f, 0.4f, 0.25f}}, Sine());
    // The blast's roar: noise whose brightness sinks as it dies away.
    Noise noise(0xb0f5u);
    Filter filter;
    float env = 0.8f, decay = std::exp(-1.0f / (0.45f * synth::kRate));
    size_t attack = Samples(0.005f);
    for (size_t i = 0; i < n; ++i) {
        float x = static_cast<float>(i) / static_cast<float>(n);
        float rise = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f;
        out[i] += rise * env * filter.Run(noise.Next(), 200.0f + 2800.0f * (1.0f - x) * (1.0f - x), 0.8f).low;
        env *= decay;
    }
    float at = 0.02f;
    for (int i = 0; i < 12 && at < 0.8f; ++i) {
        AddBurst(out, Samples(at), noise, 0.35f, 0.004f, 2500.0f, false);
        at += 0.03f + 0.05f * (noise.Next() + 1.0f);
    }
    out.resize(n);
    return Finish(std::move(out), 0.7f);
}

std::vector<float> SoundSynth::SoftClick() {
    std::vector<float> out(Samples(0.05f), 0.0f);
    Tone tip{.hz = 1400.0f, .attackSeconds = 0.0005f, .seconds = 0.05f};
    synth::AddTone(out, 0, tip, {{1.0f, 1.0f, 0.006f}}, Sine());
    Tone body{.hz = 700.0f, .gain = 0.5f, .attackSeconds = 0.0005f, .seconds = 0.05f};
    synth::AddTone(out, 0, body, {{1.0f, 1.0f, 0.01f}}, Sine());
    out.resize(Samples(0.05f));
    return Finish(std::move(out), 0.35f);
}

std::vector<float> SoundSynth::UnlockFanfare() {
    std::vector<float> out(Samples(0.9f), 0.0f);
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7: a rising major chord
    for (int i = 0; i < 4; ++i)
        AddBellNote(out, 0.08f * static_cast<float>(i), notes[i], 0.8f, i == 3 ? 0.16f : 0.09f);
    out.resize(Samples(0.9f));
    return Finish(std::move(out), 0.55f);
}

std::vector<float> SoundSynth::RewardSparkle() {
    std::vector<float> out(Samples(1.1f), 0.0f);
    const int notes[] = {79, 84, 88, 91, 96, 100};  // G5 up to E7
    for (int i = 0; i < 6; ++i) AddBellNote(out, 0.05f * static_cast<float>(i), notes[i], 0.6f, 0.12f);
    for (int note : {72, 76, 79}) {  // a soft C chord swelling under the sparkle
        Tone pad{.hz = synth::NoteHz(note), .gain = 0.25f, .attackSeconds = 0.25f, .seconds = 1.1f};
        synth::AddTone(out, 0, pad, {{1.0f, 1.0f, 0.5f}, {2.0f, 0.2f, 0.3f}}, Sine());
    }
    out.resize(Samples(1.1f));
    return Finish(std::move(out), 0.55f);
}

std::vector<float> SoundSynth::Tick() {
    std::vector<float> out(Samples(0.04f), 0.0f);
    Tone tip{.hz = 2600.0f, .attackSeconds = 0.0003f, .seconds = 0.04f};
    synth::AddTone(out, 0, tip, {{1.0f, 1.0f, 0.004f}}, Sine());
    Noise noise(0x71c4u);
    AddBurst(out, 0, noise, 0.4f, 0.001f, 5000.0f, true);
    out.resize(Samples(0.04f));
    return Finish(std::move(out), 0.3f);
}

namespace {
// Each sound's clip: its field, its name and what makes its samples, in the order they are made.
template <class Each>
struct Maker {
    Each SoundSet<Each>::*field;
    const char* name;
    std::vector<float> (*make)();
};

template <class Each>
constexpr Maker<Each> kMakers[] = {
    {&SoundSet<Each>::background, "background", &MusicLoop::Compose},
    {&SoundSet<Each>::button, "button", &SoundSynth::SoftClick},
    {&SoundSet<Each>::throwKnife, "throwKnife", &SoundSynth::Whoosh},
    {&SoundSet<Each>::hitTarget, "hitTarget", &SoundSynth::WoodenThunk},
    {&SoundSet<Each>::hitCoin, "hitCoin", &SoundSynth::CoinChime},
    {&SoundSet<Each>::finishState, "finishState", &SoundSynth::WoodCrack},
    {&SoundSet<Each>::bossExplode, "bossExplode", &SoundSynth::BossExplosion},
    {&SoundSet<Each>::gameOver, "gameOver", &SoundSynth::MetalClang},
    {&SoundSet<Each>::rewarded, "rewarded", &SoundSynth::RewardSparkle},
    {&SoundSet<Each>::unlock, "unlock", &SoundSynth::UnlockFanfare},
    {&SoundSet<Each>::tick, "tick", &SoundSynth::Tick},
};
}  // namespace

GameSounds SoundSynth::Synthesise() {
    GameSounds s;
    for (const auto& m : kMakers<GameSounds::Clip>) s.*m.field = MakeClip(m.name, m.make());
    return s;
}

SoundJobs SoundSynth::Start(engine::JobPool& pool) {
    SoundJobs s;
    for (const auto& m : kMakers<engine::JobResult<SoundJobs::Clip>>) {
        if (m.field == &SoundJobs::background && pool.Inline()) {
            // The music is most of the work: on a pool that spreads its jobs over frames, a bar a
            // job, so that no frame makes the whole loop. A job that finds the loop finished by a
            // Get of the clip adds nothing.
            // Made by the first job, not here: the loop's samples are megabytes to clear.
            struct Music {
                std::mutex mutex;
                std::optional<MusicLoop> loop;
                MusicLoop& Loop() { return loop ? *loop : loop.emplace(); }
            };
            auto music = std::make_shared<Music>();
            for (int bar = 0; bar < MusicLoop::kBars; ++bar) {
                pool.Later([music] {
                    std::lock_guard lock(music->mutex);
                    return music->Loop().AddBar();
                });
            }
            s.background = pool.Later([music, name = m.name] {
                std::lock_guard lock(music->mutex);
                return MakeClip(name, music->Loop().Finish());
            });
            continue;
        }
        s.*m.field = pool.Later([m] { return MakeClip(m.name, m.make()); });
    }
    return s;
}

}  // namespace VarnelGames
