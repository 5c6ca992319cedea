/*
 * Holds the two ways of filling a clip: floats are converted one by one, 16-bit samples are moved
 * in as they are.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, std::span<const float> samples) : name_(std::move(name)) {
    samples_.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) samples_[i] = ToSample(samples[i]);
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

int16_t AudioClip::ToSample(float value) {
    // clamp would let NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(value)) return 0;
    // 0.5 scales to 16383.5 and rounds to 16384; -1 gives -32767, so -32768 never comes out.
    float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    // Half away from zero, as the float-to-integer conversion itself truncates.
    return static_cast<int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
}

}  // namespace engine
