#include "game/sound/MusicLoop.h"

#include <algorithm>
#include <array>
#include <map>

#include "game/sound/SynthTools.h"

namespace VarnelGames {

using synth::Partial;
using synth::Samples;
using synth::Tone;

namespace {

struct Chord {
    std::array<int, 3> pad;       // voiced close around middle C, so the pad barely moves
    std::array<int, 5> arpeggio;  // root, third, fifth, octave and the third above it
    int bass;
};

constexpr Chord kC{{60, 64, 67}, {72, 76, 79, 84, 88}, 48};
constexpr Chord kG{{59, 62, 67}, {67, 71, 74, 79, 83}, 43};
constexpr Chord kAm{{60, 64, 69}, {69, 72, 76, 81, 84}, 45};
constexpr Chord kF{{60, 65, 69}, {65, 69, 72, 77, 81}, 41};

constexpr std::array<const Chord*, MusicLoop::kBars> kProgression{&kC, &kG, &kAm, &kF, &kC, &kG,
                                                                  &kF, &kG, &kAm, &kF, &kC, &kG};

// Which tone of the arpeggio each eighth of a bar plays: up and back in the first four bars, down
// and back in the next four, and a broken figure in the last four.
constexpr std::array<std::array<int, 8>, 3> kFigures{
    {{0, 1, 2, 3, 4, 3, 2, 1}, {4, 3, 2, 1, 0, 1, 2, 3}, {0, 2, 1, 3, 2, 4, 3, 1}}};

// Every note of one voice at one pitch sounds the same, so each is made once and mixed in as
// often as the score asks.
class Voice {
public:
    Voice(Tone tone, std::vector<Partial> partials, const synth::SineTable& sine)
        : tone_(tone), partials_(std::move(partials)), sine_(sine) {}

    void Add(std::vector<float>& loop, float at, int note, float gain) {
        auto [it, made] = notes_.try_emplace(note);
        if (made) {
            Tone t = tone_;
            t.hz = synth::NoteHz(note);
            synth::AddTone(it->second, 0, t, partials_, sine_);
        }
        const std::vector<float>& sound = it->second;
        size_t n = loop.size();
        if (n == 0) return;
        // What rings past the end of the loop is heard at its start.
        size_t at0 = Samples(at) % n;
        for (size_t done = 0; done < sound.size();) {
            size_t run = std::min(sound.size() - done, n - at0);
            float* o = loop.data() + at0;
            const float* s = sound.data() + done;
            for (size_t i = 0; i < run; ++i) o[i] += gain * s[i];
            done += run;
            at0 = 0;
        }
    }

private:
    Tone tone_;
    std::vector<Partial> partials_;
    const synth::SineTable& sine_;
    std::map<int, std::vector<float>> notes_;
};

}  // namespace

struct MusicLoop::Voices {
    static const synth::SineTable& Sine() {
        static const synth::SineTable sine;
        return sine;
    }
    // A warm pad: the tone and a slightly sharp twin that beats slowly against it, swelling in and
    // fading out across the change of chord.
    Voice pad{{.attackSeconds = 0.6f, .seconds = BarSeconds() + 0.9f, .releaseSeconds = 0.9f},
              {{1.0f, 1.0f, 4.0f}, {1.003f, 0.5f, 4.0f}, {2.0f, 0.12f, 1.5f}},
              Sine()};
    // A soft pluck for the arpeggio: a quick attack and a ring that dies in about a second.
    Voice pluck{{.attackSeconds = 0.004f, .seconds = 1.1f, .releaseSeconds = 0.2f},
                {{1.0f, 1.0f, 0.35f}, {2.0f, 0.35f, 0.18f}, {3.0f, 0.1f, 0.08f}},
                Sine()};
    // A round bass on the first and third beat.
    Voice bass{{.attackSeconds = 0.02f, .seconds = BarSeconds() / 2.0f, .releaseSeconds = 0.15f},
               {{1.0f, 1.0f, 0.9f}, {2.0f, 0.25f, 0.4f}},
               Sine()};
};

MusicLoop::MusicLoop() : voices_(std::make_unique<Voices>()), loop_(Samples(LengthSeconds()), 0.0f) {}

MusicLoop::~MusicLoop() = default;

bool MusicLoop::AddBar() {
    if (nextBar_ >= kBars) return false;
    const int b = nextBar_++;
    const float bar = BarSeconds();
    const float eighth = bar / 8.0f;
    const Chord& chord = *kProgression[static_cast<size_t>(b)];
    float start = bar * static_cast<float>(b);
    for (int note : chord.pad) voices_->pad.Add(loop_, start, note, 0.10f);
    const auto& figure = kFigures[static_cast<size_t>(b / 4)];
    for (int i = 0; i < 8; ++i) {
        // The first eighth of each beat a little stronger, so the line breathes with the bar.
        float accent = i % 2 == 0 ? 0.20f : 0.15f;
        voices_->pluck.Add(loop_, start + eighth * static_cast<float>(i),
                           chord.arpeggio[static_cast<size_t>(figure[static_cast<size_t>(i)])], accent);
    }
    voices_->bass.Add(loop_, start, chord.bass, 0.28f);
    voices_->bass.Add(loop_, start + bar / 2.0f, chord.bass, 0.22f);
    return true;
}

std::vector<float> MusicLoop::Finish() {
    while (AddBar()) {
    }
    synth::Normalise(loop_, 0.3f);
    return std::move(loop_);
}

std::vector<float> MusicLoop::Compose() {
    MusicLoop music;
    return music.Finish();
}

}  // namespace VarnelGames
