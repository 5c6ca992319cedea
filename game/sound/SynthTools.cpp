#include "game/sound/SynthTools.h"

#include <algorithm>

namespace VarnelGames::synth {

void AddTone(std::vector<float>& out, size_t start, const Tone& tone, const std::vector<Partial>& partials,
             const SineTable& sine) {
    size_t n = Samples(tone.seconds);
    if (start + n > out.size()) out.resize(start + n, 0.0f);
    size_t attack = std::min(n, std::max<size_t>(1, Samples(tone.attackSeconds)));
    size_t fade = std::min(n - attack, Samples(tone.releaseSeconds));
    size_t body = n - fade;
    bool gliding = tone.glideSeconds > 0.0f && tone.glideTo != 1.0f;
    float glideStep = gliding ? std::exp(-1.0f / (tone.glideSeconds * kRate)) : 1.0f;
    float* o = out.data() + start;
    for (const Partial& p : partials) {
        float hz = tone.hz * p.ratio;
        // A partial above half the sample rate would fold back as a wrong, lower pitch.
        if (!(hz > 0.0f) || hz * std::max(1.0f, tone.glideTo) >= kRate / 2.0f) continue;
        float baseStep = hz / kRate * 4294967296.0f;
        uint32_t phase = 0;
        // Decay as a running product: one multiplication a sample instead of an exponential.
        float level = p.level * tone.gain;
        float decay = p.decaySeconds > 0.0f ? std::exp(-1.0f / (p.decaySeconds * kRate)) : 1.0f;
        if (gliding) {
            float glide = 1.0f;
            for (size_t i = 0; i < n; ++i) {
                float env = level;
                if (i < attack) env *= static_cast<float>(i) / static_cast<float>(attack);
                if (i >= body) env *= static_cast<float>(n - i) / static_cast<float>(fade);
                o[i] += env * sine.At(phase);
                phase += static_cast<uint32_t>(baseStep * (tone.glideTo + (1.0f - tone.glideTo) * glide));
                level *= decay;
                glide *= glideStep;
            }
            continue;
        }
        // The common case, kept tight: a fixed step, and the attack and the release as ramps of
        // their own so that the long middle has no branch.
        uint32_t step = static_cast<uint32_t>(baseStep);
        float ramp = 0.0f, rampStep = 1.0f / static_cast<float>(attack);
        size_t i = 0;
        for (; i < attack; ++i, ramp += rampStep) {
            o[i] += ramp * level * sine.At(phase);
            phase += step;
            level *= decay;
        }
        for (; i < body; ++i) {
            o[i] += level * sine.At(phase);
            phase += step;
            level *= decay;
        }
        for (; i < n; ++i) {
            o[i] += static_cast<float>(n - i) / static_cast<float>(fade) * level * sine.At(phase);
            phase += step;
            level *= decay;
        }
    }
}

void Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0f) return;
    float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

}  // namespace VarnelGames::synth
