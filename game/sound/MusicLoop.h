#pragma once
#include <vector>

namespace VarnelGames {

// The background music: a gentle loop in C major, a soft pad under a plucked arpeggio and a
// bass, twelve bars of C G Am F | C G F G | Am F C G. The last chord leads back into the first
// and every note that rings past the end is folded onto the start, so the loop has no seam.
class MusicLoop {
public:
    static constexpr float kBeatsPerMinute = 96.0f;
    static constexpr int kBars = 12;
    static constexpr int kBeatsPerBar = 4;

    static float BarSeconds() { return 60.0f / kBeatsPerMinute * kBeatsPerBar; }
    static float LengthSeconds() { return BarSeconds() * kBars; }

    // One turn of the loop, as samples in [-1, 1].
    static std::vector<float> Compose();
};

}  // namespace VarnelGames
