#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: mono 16-bit PCM at kSampleRate. Made from samples (a synthesiser, a test),
// never read from a file. Immutable once made, so one clip is shared by every player that sounds
// it, and by the audio device while a copy of it is still playing.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;
    // Samples in [-1, 1]; anything outside, and anything that is no number, is clipped to the
    // nearest end (NaN to silence).
    AudioClip(std::string name, std::span<const float> samples);
    AudioClip(std::string name, std::vector<int16_t> samples);

    static std::shared_ptr<const AudioClip> Make(std::string name, std::span<const float> samples) {
        return std::make_shared<const AudioClip>(std::move(name), samples);
    }

    const std::string& Name() const { return name_; }
    std::span<const int16_t> Samples() const { return samples_; }
    size_t SampleCount() const { return samples_.size(); }
    // Seconds the clip lasts.
    float Length() const { return static_cast<float>(static_cast<double>(samples_.size()) / kSampleRate); }

    static int16_t ToSample(float value);

private:
    std::string name_;
    std::vector<int16_t> samples_;
};

}  // namespace engine
