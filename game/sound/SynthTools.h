#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"

// Building blocks of the sound synthesiser. Everything is plain arithmetic on floats with fixed
// seeds, no clock and no shared generator: the same build makes the same samples every run.
namespace VarnelGames::synth {

inline constexpr float kRate = static_cast<float>(engine::AudioClip::kSampleRate);

inline size_t Samples(float seconds) { return static_cast<size_t>(seconds * kRate + 0.5f); }

// The frequency of a MIDI note number in equal temperament (69 is the A at 440 Hz).
inline float NoteHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// One turn of a sine in a table, read with a 32-bit phase and linear interpolation: a few
// operations a sample, which keeps the start-up synthesis short.
class SineTable {
public:
    static constexpr int kBits = 12;
    static constexpr uint32_t kSize = 1u << kBits;

    SineTable() {
        for (uint32_t i = 0; i <= kSize; ++i)
            table_[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSize));
    }
    float At(uint32_t phase) const {
        uint32_t i = phase >> (32 - kBits);
        float frac = static_cast<float>(phase & ((1u << (32 - kBits)) - 1)) * (1.0f / (1u << (32 - kBits)));
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }

private:
    std::array<float, kSize + 1> table_{};
};

// White noise in [-1, 1] from a xorshift generator with its own seed.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
    }

private:
    uint32_t state_;
};

// A state-variable filter: low-, band- and high-pass of one input at once. Its cut-off may move
// every sample (a whoosh sweeps it).
class Filter {
public:
    struct Out {
        float low, band, high;
    };
    Out Run(float in, float cutoffHz, float resonance) {
        float f = 2.0f * std::sin(std::numbers::pi_v<float> * std::min(cutoffHz, kRate / 8.0f) / kRate);
        float q = 1.0f / std::max(resonance, 0.5f);
        low_ += f * band_;
        float high = in - low_ - q * band_;
        band_ += f * high;
        return {low_, band_, high};
    }

private:
    float low_ = 0.0f;
    float band_ = 0.0f;
};

// A partial of a tone: a multiple of the base frequency, its level and how fast it dies away.
struct Partial {
    float ratio;
    float level;
    float decaySeconds;  // time to fall to 1/e; 0 keeps it at its level
};

// Adds a tone of decaying partials to `out` from `start`, for `seconds`, with an attack and a
// release so that it starts and stops without a click. A pitch glide multiplies the
// frequency from 1 at the start towards `glideTo` with time constant `glideSeconds`.
struct Tone {
    float hz = 440.0f;
    float gain = 1.0f;
    float attackSeconds = 0.002f;
    float seconds = 0.5f;
    float releaseSeconds = 0.01f;  // the fade at the end
    float glideTo = 1.0f;
    float glideSeconds = 0.0f;
};
void AddTone(std::vector<float>& out, size_t start, const Tone& tone, const std::vector<Partial>& partials,
             const SineTable& sine);

// Scales so that the loudest sample has the magnitude `peak`; silence stays silent.
void Normalise(std::vector<float>& samples, float peak);

}  // namespace VarnelGames::synth
